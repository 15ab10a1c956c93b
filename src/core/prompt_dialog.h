#pragma once

#include <string>

// A dialog of one edit field, OK and Cancel.
struct Prompt {
    int resource;
    int field;
    std::size_t max_length = std::wstring::npos;
    std::wstring text = {};  // offered in the field, selected
};

// Modal over the main window. Empty when the user cancels.
std::wstring AskForText(Prompt prompt);
