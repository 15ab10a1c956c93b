// The icon in the notification area. Once added, it stays until the program ends.
#pragma once

#include <windows.h>

void HideToTray(HWND window);
// Also brings a window that is only minimised or covered to the front.
void RestoreFromTray(HWND window);
void ToggleWindowVisibility(HWND window);
void RemoveTrayIcon();

// Deals with what the taskbar sends to the main window. False for any other message.
bool OnTrayMessage(HWND window, UINT message, LPARAM lParam);
