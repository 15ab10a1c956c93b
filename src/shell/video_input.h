// The mouse over a video, and the key that leaves full screen.
#pragma once

#include <windows.h>

// False for a message that is left to the default window procedure.
bool HandleVideoInput(HWND window, UINT message, WPARAM wParam);
// For TIMER_HIDE_CURSOR.
void HideRestingCursor(HWND window);
