#pragma once

#include <windows.h>

#include <span>

void UpdateShuffleCheckMark();
void RefreshRecentFilesMenu(HMENU menuBar);

// An empty one is a separator.
struct MenuItem {
    int command;
    const wchar_t* text;
};

// At the cursor. The choice reaches `window` as a command; `flags` are TPM_*.
void ShowContextMenu(HWND window, std::span<const MenuItem> items, UINT flags);
