/*
 * Puts the texts of finished dialogs and menus into the current language, using the text on
 * display as the key. Both walks read a text, ask FindChangedText for its translation and write it
 * back only if it differs. A text without an entry comes back from Translate as itself and so
 * stays.
 */
#include "core/window_translation.h"

#include "core/controls.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

// A station named "Radio" or an event named "Recording" must keep its name.
bool HoldsUserText(HWND control) {
    wchar_t className[32] = L"";
    GetClassNameW(control, className, std::size(className));
    return EqualsNoCase(className, L"Edit") || EqualsNoCase(className, L"ComboBox");
}

// Null when the text stays as it is.
const wchar_t* FindChangedText(const std::wstring& text) {
    const wchar_t* translated = Translate(WideToUtf8(text).c_str());
    // An empty result, as for a key that is too long, must not blank the window.
    return *translated != L'\0' && text != translated ? translated : nullptr;
}

void TranslateWindowText(HWND window) {
    if (const wchar_t* text = FindChangedText(GetWindowString(window))) SetWindowTextW(window, text);
}

}  // namespace

const char* GetSystemLanguage() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? "fr" : "en"; }

void TranslateDialog(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!HoldsUserText(child)) TranslateWindowText(child);
    }
    TranslateWindowText(dialog);
}

void TranslateMenu(HMENU menu) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        wchar_t current[256] = L"";
        GetMenuStringW(menu, position, current, std::size(current), MF_BYPOSITION);
        if (const wchar_t* text = FindChangedText(current)) {
            MENUITEMINFOW item{};
            item.cbSize = sizeof item;
            // Only the text is set, so the item keeps its command, state and submenu.
            item.fMask = MIIM_STRING;
            item.dwTypeData = const_cast<wchar_t*>(text);
            SetMenuItemInfoW(menu, position, TRUE, &item);
        }
        if (HMENU submenu = GetSubMenu(menu, position)) TranslateMenu(submenu);
    }
}
