#pragma once

#include <span>

// One text in both languages. The French keeps the key's placeholders in their order, its "\t" shortcut part and the
// spaces at its ends (fragments are joined as they stand), and has a mnemonic that is free in its menu or page.
struct TranslationRow {
    const char* key;
    const wchar_t* french;
    const wchar_t* english = nullptr;  // Null when the key is its own English text.
};

using TranslationTable = std::span<const TranslationRow>;

// A key stands in one table only, however many places use it.
extern const TranslationTable kMessageTranslations;
extern const TranslationTable kMenuAndDialogTranslations;
extern const TranslationTable kOptionsTranslations;

void AddTranslations(TranslationTable table);

void AddMessageTranslations();
void AddMenuAndDialogTranslations();
void AddOptionsTranslations();
