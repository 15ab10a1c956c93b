#pragma once

#include <windows.h>

#include <string>

// The procedure that every prompt shares. Each prompt names its own procedure, which hands every message to this one.
INT_PTR CALLBACK PromptDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog of one edit field, OK and Cancel.
struct Prompt {
    int resource;
    DLGPROC procedure;
    int field;
    std::size_t max_length = std::wstring::npos;
    std::wstring text = {};  // offered in the field, selected
};

// Modal over the main window. Empty when the user cancels.
std::wstring AskForText(Prompt prompt);
