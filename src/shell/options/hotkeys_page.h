// The Global Hotkeys page. What is done on it takes effect and is saved at once, whatever closes the dialog.
#pragma once

#include <windows.h>

void FillHotkeysPage(HWND dialog);

void OnHotkeysEnabledClicked(HWND dialog);
void AddHotkey(HWND dialog);
void EditSelectedHotkey(HWND dialog);
void RemoveSelectedHotkey(HWND dialog);
