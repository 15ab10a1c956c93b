#pragma once

#include <windows.h>

void ShowOptionsDialog();
// For the layout audit, which creates the dialog without showing it.
INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
