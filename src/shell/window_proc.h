#pragma once

#include <windows.h>

// A second instance finds the first by this name.
constexpr wchar_t kMainWindowClass[] = L"LirabelWindow";

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
