// The YouTube dialog. It is modeless, so the main message loop has to hand it its keys.
#pragma once

#include <windows.h>

void ShowYouTubeDialog(HWND owner);
// Null while it is closed.
HWND GetYouTubeDialogWindow();

// At start-up and at exit.
void ResetYouTubeState();
