// Narrator has no interface of its own: it reads out the UI Automation notifications that a window raises.
#pragma once

#include <windows.h>

#include "platform/speech/request.h"

namespace speech {

// UI thread. The window that raises the notifications, created when needed; null when Narrator is not running.
HWND PrepareNarratorWindow();

// Any thread.
void TellNarrator(HWND window, const Request& request);

}  // namespace speech
