#pragma once

#include <windows.h>

#include "youtube/updates/release_answers.h"

// Tells the outcome of a check; an automatic one is heard of only when it has found an update. When the user wants
// that update, this returns once the download has ended.
void HandleUpdateCheckResult(HWND mainWindow, const UpdateInfo& update, bool automatic);
