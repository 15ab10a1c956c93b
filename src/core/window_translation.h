// Dialogs and menus are built with their English texts and translated afterwards.
#pragma once

#include <windows.h>

// "fr" or "en", after the user's interface language.
const char* GetSystemLanguage();
// The caption and the direct children, except those that hold the user's own text.
void TranslateDialog(HWND dialog);
void TranslateMenu(HMENU menu);
