// The main window while it shows a video: its size, full screen, and the mouse cursor there.
#pragma once

#include <windows.h>

inline bool g_fullscreen = false;

// Makes room for a picture when the window is small.
void ShowVideoArea();
// Also ends full screen, and gives the window its usual size.
void HideVideoArea();
// Only while the video area is shown.
void ToggleFullscreen(HWND window);

void SetCursorShown(bool shown);
