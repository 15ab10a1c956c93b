#include "shell/options/assign_hotkey.h"

#include <commctrl.h>

#include "core/controls.h"
#include "core/dialog.h"
#include "core/window_translation.h"
#include "resources/options_ids.h"

namespace {

struct Assignment {
    HotkeyBinding binding;
    bool editing;
};

// The hotkey control numbers the modifiers in its own way, and has no Windows key.
constexpr std::pair<UINT, UINT> kModifierFlags[] = {
    {MOD_SHIFT, HOTKEYF_SHIFT}, {MOD_CONTROL, HOTKEYF_CONTROL}, {MOD_ALT, HOTKEYF_ALT}};

void OnInit(HWND dialog, const Assignment& assignment) {
    const HotkeyBinding& binding = assignment.binding;
    TranslateDialog(dialog);
    SetWindowTextW(dialog, assignment.editing ? L"Edit Global Hotkey" : L"Add Global Hotkey");

    std::vector<std::wstring> names;
    for (const HotkeyAction& action : g_hotkeyActions) names.emplace_back(action.name);
    FillComboBox(dialog, IDC_HOTKEY_ACTION, names, binding.action);

    if (binding.key == 0) return;
    UINT flags = IsExtendedKey(binding.key) ? HOTKEYF_EXT : 0;
    for (const auto& [modifier, flag] : kModifierFlags) flags |= binding.modifiers & modifier ? flag : 0;
    SendDlgItemMessageW(dialog, IDC_HOTKEY_KEYS, HKM_SETHOTKEY, MAKEWORD(binding.key, flags), 0);
}

void Refuse(HWND dialog, const wchar_t* reason) {
    ShowMessage(dialog, reason, L"Error", MB_ICONWARNING);
    FocusControl(dialog, IDC_HOTKEY_KEYS);
}

void OnOk(HWND dialog, HotkeyBinding& binding) {
    const LRESULT keys = SendDlgItemMessageW(dialog, IDC_HOTKEY_KEYS, HKM_GETHOTKEY, 0, 0);
    binding.action = GetComboSelection(dialog, IDC_HOTKEY_ACTION);
    binding.key = LOBYTE(keys);
    binding.modifiers = 0;
    for (const auto& [modifier, flag] : kModifierFlags) binding.modifiers |= HIBYTE(keys) & flag ? modifier : 0;

    if (binding.key == 0) return Refuse(dialog, L"Please enter a hotkey.");
    if (binding.modifiers == 0) {
        return Refuse(dialog, L"Global hotkeys require at least one modifier key (Ctrl, Alt, or Shift).");
    }
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK AssignHotkeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* assignment = GetDialogState<Assignment>(dialog, message, lParam);
    switch (message) {
        case WM_INITDIALOG:
            OnInit(dialog, *assignment);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) OnOk(dialog, assignment->binding);
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

std::optional<HotkeyBinding> ShowAssignHotkeyDialog(HWND owner, const HotkeyBinding& binding, bool editing) {
    Assignment assignment = {binding, editing};
    if (RunModalDialog(IDD_ASSIGN_HOTKEY, owner, AssignHotkeyDialogProc, &assignment) != IDOK) return std::nullopt;
    return assignment.binding;
}
