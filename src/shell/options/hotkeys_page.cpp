#include "shell/options/hotkeys_page.h"

#include "core/controls.h"
#include "resources/options_ids.h"
#include "shell/hotkeys.h"
#include "shell/options/assign_hotkey.h"

namespace {

void ListHotkeys(HWND dialog, int selectedRow) {
    std::vector<std::wstring> rows;
    for (const HotkeyBinding& binding : g_hotkeys) {
        rows.push_back(FormatHotkeyName(binding.modifiers, binding.key) + L" - " +
                       g_hotkeyActions[binding.action].name);
    }
    FillListBox(dialog, IDC_HOTKEY_LIST, rows);
    SelectListRow(dialog, IDC_HOTKEY_LIST, selectedRow);
}

}  // namespace

void FillHotkeysPage(HWND dialog) {
    SetChecked(dialog, IDC_HOTKEYS_ENABLED, g_hotkeysEnabled);
    ListHotkeys(dialog, -1);
}

void OnHotkeysEnabledClicked(HWND dialog) {
    ChangeHotkeys([&] { g_hotkeysEnabled = IsChecked(dialog, IDC_HOTKEYS_ENABLED); });
}

void AddHotkey(HWND dialog) {
    auto added = ShowAssignHotkeyDialog(dialog, {}, false);
    if (!added) return;
    added->id = g_nextHotkeyId++;
    ChangeHotkeys([&] { g_hotkeys.push_back(*added); });
    ListHotkeys(dialog, static_cast<int>(g_hotkeys.size()) - 1);
}

void EditSelectedHotkey(HWND dialog) {
    const int row = GetListSelection(dialog, IDC_HOTKEY_LIST);
    if (row < 0) return;
    const auto edited = ShowAssignHotkeyDialog(dialog, g_hotkeys[row], true);
    if (!edited) return;
    ChangeHotkeys([&] { g_hotkeys[row] = *edited; });
    ListHotkeys(dialog, row);
}

void RemoveSelectedHotkey(HWND dialog) {
    const int row = GetListSelection(dialog, IDC_HOTKEY_LIST);
    if (row < 0) return;
    ChangeHotkeys([&] { g_hotkeys.erase(g_hotkeys.begin() + row); });
    ListHotkeys(dialog, row);
}
