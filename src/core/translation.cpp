/*
 * Keeps one hash table of texts per language and looks a key up in the current one.
 * InitTranslations fills both tables through AddTranslations, which splits each row into an
 * English and a French entry for AddTranslation. Translate then tries the table that g_language
 * selects, next the other table, and last returns the key itself as text. A change of language
 * moves no text: it only decides which table is tried first.
 */
#include "core/translation.h"

#include <atomic>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "core/text.h"
#include "core/translations/tables.h"

namespace {

using TextsByKey = std::unordered_map<std::string, std::wstring>;

constexpr char kEnglish[] = "en";
constexpr char kFrench[] = "fr";

// These keys are names, not English wording, so each row spells out both texts, French before
// English: "BTN_CANCEL" gives "Annuler" or "Cancel".
constexpr TranslationRow kSymbolicKeys[] = {
    {"BTN_OK", L"OK", L"OK"},
    {"BTN_CANCEL", L"Annuler", L"Cancel"},
    {"BTN_CLOSE", L"Fermer", L"Close"},
    {"BTN_SAVE", L"Enregistrer", L"Save"},
    {"BTN_DELETE", L"Supprimer", L"Delete"},
    {"BTN_ADD", L"Ajouter", L"Add"},
    {"BTN_EDIT", L"Modifier", L"Edit"},
    {"BTN_REMOVE", L"Retirer", L"Remove"},
    {"BTN_YES", L"Oui", L"Yes"},
    {"BTN_NO", L"Non", L"No"},
    {"BTN_BROWSE", L"Parcourir...", L"Browse..."},
    {"LANG_ENGLISH", L"Anglais", L"English"},
    {"LANG_FRENCH", L"Français", L"French"},
};

TextsByKey g_translationsEn;
TextsByKey g_translationsFr;

// Atomic because worker threads translate while the Options dialog changes the language.
std::atomic<const char*> g_language = kEnglish;

bool IsEnglish(std::string_view language) { return language == kEnglish; }
bool IsFrench(std::string_view language) { return language == kFrench; }

const wchar_t* Find(const TextsByKey& texts, const char* key) {
    const auto found = texts.find(key);
    return found == texts.end() ? nullptr : found->second.c_str();
}

const wchar_t* KeyAsText(const char* key) {
    thread_local wchar_t buffer[512];
    const std::wstring text = Utf8ToWide(key);
    // The closing zero needs a place as well: 511 characters fit, 512 do not.
    if (text.size() >= std::size(buffer)) return L"";
    buffer[text.copy(buffer, text.size())] = L'\0';
    return buffer;
}

}  // namespace

void InitTranslations() {
    AddTranslations(kSymbolicKeys);
    AddMessageTranslations();
    AddMenuAndDialogTranslations();
    AddOptionsTranslations();
}

void AddTranslation(const char* language, const char* key, const wchar_t* text) {
    if (!language || !key || !text) return;
    // Replacing a text can free the characters that an earlier Translate returned; adding other
    // keys moves no stored text.
    if (IsEnglish(language)) g_translationsEn[key] = text;
    if (IsFrench(language)) g_translationsFr[key] = text;
}

void AddTranslations(TranslationTable table) {
    for (const TranslationRow& row : table) {
        // The temporary wide string lives until the call returns, and the table keeps its own
        // copy.
        AddTranslation(kEnglish, row.key, row.english ? row.english : Utf8ToWide(row.key).c_str());
        AddTranslation(kFrench, row.key, row.french);
    }
}

void SetLanguage(const char* language) {
    // Stores one of the two constants, not the caller's pointer, which may not live as long.
    if (language) g_language = IsFrench(language) ? kFrench : kEnglish;
}

const wchar_t* Translate(const char* key) {
    if (!key) return L"";
    const bool french = IsFrench(g_language.load());
    if (const wchar_t* text = Find(french ? g_translationsFr : g_translationsEn, key)) return text;
    if (const wchar_t* text = Find(french ? g_translationsEn : g_translationsFr, key)) return text;
    return KeyAsText(key);
}

std::string TranslateUtf8(const char* key) { return WideToUtf8(Translate(key)); }
