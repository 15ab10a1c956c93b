// Looks for a newer release of the program, on a detached thread that posts WM_UPDATE_CHECK_RESULT with a heap
// UpdateInfo.
#pragma once

#include <windows.h>

#include "youtube/updates/release_answers.h"

BuildIdentity GetRunningBuild();

void StartUpdateCheck(HWND window, bool automatic);
// An automatic check a few seconds from now, unless the user has turned that off.
void StartStartupUpdateCheck();
