// The status bar and the window title. Their refresh calls are declared in core/main_window.h.
#pragma once

#include <windows.h>

void CreateStatusBar(HWND window, HINSTANCE instance);
