#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Empty when the clipboard holds none, or cannot be opened.
std::wstring GetClipboardText();
std::vector<std::wstring> GetClipboardFiles();

bool SetClipboardText(HWND owner, const std::wstring& text);
