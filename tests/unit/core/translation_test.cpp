/*
 * Checks language selection, the fallback between languages, the translation of live windows and
 * the consistency of the built-in tables. The chosen language is global: SetLanguage changes what
 * later Translate and TranslateUtf8 calls return, so tests switch it between lookups and the
 * fixture sets it back to English.
 */
#include "core/translation.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/translations/tables.h"
#include "core/window_translation.h"

namespace {

class TranslationTest : public testing::Test {
protected:
    void SetUp() override { InitTranslations(); }
    void TearDown() override { SetLanguage("en"); }
};

// Returns the matched pieces in order, so comparing two results compares both their number and
// their sequence.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    return {std::sregex_token_iterator(text.begin(), text.end(), pattern), std::sregex_token_iterator()};
}

TEST_F(TranslationTest, OnlyFrSelectsFrench) {
    for (const char* other : {"en", "de", "FR", "fr-FR", ""}) {
        // French is chosen anew for each code, so that the English result below proves a switch.
        // The null that follows must leave French in place.
        SetLanguage("fr");
        SetLanguage(nullptr);
        EXPECT_STREQ(Translate("Playing"), L"Lecture");
        EXPECT_EQ(TranslateUtf8("LANG_FRENCH"), "Français");
        SetLanguage(other);
        EXPECT_STREQ(Translate("Playing"), L"Playing") << other;
        EXPECT_EQ(TranslateUtf8("LANG_FRENCH"), "French") << other;
    }
}

TEST_F(TranslationTest, FallsBackToTheOtherLanguageThenToTheKey) {
    // The second text for the same key replaces the first. The null given for ONLY_FRENCH is
    // ignored, and the German row never turns up in a lookup.
    AddTranslation("en", "ONLY_ENGLISH", L"replaced");
    AddTranslation("en", "ONLY_ENGLISH", L"Hello");
    AddTranslation("fr", "ONLY_FRENCH", L"Bonjour");
    AddTranslation("fr", "ONLY_FRENCH", nullptr);
    AddTranslation("de", "Grüße", L"Hallo");
    for (const char* language : {"en", "fr"}) {
        SetLanguage(language);
        EXPECT_STREQ(Translate("ONLY_ENGLISH"), L"Hello");
        EXPECT_STREQ(Translate("ONLY_FRENCH"), L"Bonjour");
        // A key without a text comes back as the text itself, up to 511 characters. One more and
        // the result is empty, not cut.
        EXPECT_EQ(Translate(std::string(511, 'x').c_str()), std::wstring(511, L'x'));
        EXPECT_STREQ(Translate(std::string(512, 'x').c_str()), L"");
        EXPECT_STREQ(Translate("Grüße"), L"Grüße");
        EXPECT_STREQ(Translate(nullptr), L"");
    }
}

TEST_F(TranslationTest, ADialogKeepsWhatItsFieldsHold) {
    const auto create = [](const wchar_t* kind, DWORD style, HWND parent) {
        return CreateWindowExW(0, kind, L"", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    };
    // A plain static window stands in for the dialog, as only window classes and texts matter
    // here. All four windows get the same translatable word, so the class alone decides which of
    // them change.
    HWND dialog = create(L"Static", WS_POPUP, nullptr);
    HWND label = create(L"Static", WS_CHILD, dialog);
    HWND field = create(L"Edit", WS_CHILD, dialog);
    // CBS_DROPDOWN gives the box an edit field, so it has a text of its own that the user may have
    // typed.
    HWND choice = create(L"ComboBox", WS_CHILD | CBS_DROPDOWN, dialog);
    for (HWND window : {dialog, label, field, choice}) SetWindowTextW(window, L"Playing");

    SetLanguage("fr");
    TranslateDialog(dialog);
    for (HWND window : {dialog, label}) EXPECT_EQ(GetWindowString(window), L"Lecture");
    for (HWND window : {field, choice}) EXPECT_EQ(GetWindowString(window), L"Playing");
    // Destroying the parent destroys its child windows too.
    DestroyWindow(dialog);
}

TEST_F(TranslationTest, EveryFrenchTextKeepsTheShapeOfItsEnglishText) {
    // Placeholders, the shortcut part, line breaks, and the spaces by which fragments are joined.
    const std::regex kept(R"(%[.0-9]*[%a-z]|\t.*|\n|^ | $)");
    // The letter is only looked at and not part of the match, so the later comparison counts
    // mnemonics and lets each language choose its own letter. An ampersand before a space is not
    // counted.
    const std::regex mnemonic("&(?=[A-Za-z0-9])");
    // Shared by the three tables, so a key that occurs in two of them fails as well.
    std::set<std::string> keys;
    for (TranslationTable table : {kMessageTranslations, kMenuAndDialogTranslations, kOptionsTranslations}) {
        for (const TranslationRow& row : table) {
            SCOPED_TRACE(row.key);
            EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key";
            SetLanguage("en");
            const std::string english = TranslateUtf8(row.key);
            SetLanguage("fr");
            const std::string french = TranslateUtf8(row.key);
            // Checked apart from the shapes, since two empty texts would match each other.
            EXPECT_FALSE(english.empty() || french.empty());
            EXPECT_EQ(Matches(french, kept), Matches(english, kept));
            if (french == "Sortie audio :") continue;  // The one label that has no mnemonic in French.
            EXPECT_EQ(Matches(french, mnemonic), Matches(english, mnemonic));
        }
    }
}

}  // namespace
