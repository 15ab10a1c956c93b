#pragma once

#include <string>

// The user interface in English and French. A text's key is its English wording in UTF-8, compared byte for byte.

// Fills the tables. Call it before any other thread exists: afterwards they are read without a lock.
void InitTranslations();

// Adds or replaces a text, during start-up only. A language other than "en" or "fr", or a null argument, is ignored.
void AddTranslation(const char* language, const char* key, const wchar_t* text);

// Exactly "fr" selects French and any other text English; null changes nothing.
void SetLanguage(const char* language);

// The text in the current language, else in the other one; it lives as long as the program. An unknown key comes back
// as itself (empty beyond 511 characters), valid until the next unknown key on the same thread. Never null.
const wchar_t* Translate(const char* key);

std::string TranslateUtf8(const char* key);
