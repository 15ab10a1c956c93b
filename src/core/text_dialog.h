#pragma once

#include <string>

// Shows a text read-only and selected, for reading with the screen reader's cursor or copying. Lines end in CR LF.
void ShowTextDialog(const wchar_t* caption, const std::wstring& text);
