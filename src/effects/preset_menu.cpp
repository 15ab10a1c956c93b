/*
 * Builds the presets' pop-up menu and carries out the commands chosen from it. The menu passes a
 * preset on only as its place in the list, added to the first id of the load range or the delete
 * range. The handlers therefore read the list again and look the name up by that index, which is
 * good only while the list keeps its order.
 */
#include "effects/preset_menu.h"

#include "core/dialog.h"
#include "core/prompt_dialog.h"
#include "core/speech_queue.h"
#include "core/translation.h"
#include "effects/presets.h"
#include "platform/win/handles.h"
#include "resources/ids.h"

namespace {

void AppendNames(HMENU menu, const std::vector<std::wstring>& names, int firstCommand) {
    for (int i = 0; i < std::ssize(names) && i < kMaxMenuPresets; ++i) {
        AppendMenuW(menu, MF_STRING, firstCommand + i, EscapeMenuText(names[i]).c_str());
    }
}

win::Menu BuildMenu() {
    win::Menu menu(CreatePopupMenu());
    const std::vector<std::wstring> names = ReadEffectPresetNames();
    if (names.empty()) {
        AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, 0, Translate("(No presets saved)"));
    } else {
        AppendNames(menu.get(), names, IDM_PRESET_FIRST);
        AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        win::Menu deletions(CreatePopupMenu());
        AppendNames(deletions.get(), names, IDM_PRESET_DELETE_FIRST);
        // release() gives the submenu up to its parent, which destroys it along with itself; left
        // in `deletions`, it would be destroyed twice.
        AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(deletions.release()), Translate("&Delete preset"));
    }
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, IDM_PRESET_SAVE, Translate("&Save current as new preset..."));
    return menu;
}

POINT ChooseMenuPlace(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT cursor;
    // A cursor outside the window gives a place near the frame's top left corner instead: a frame
    // at 100, 50 gives 120, 90.
    return GetCursorPos(&cursor) && PtInRect(&frame, cursor) ? cursor : POINT{frame.left + 20, frame.top + 40};
}

void ActOnListedPreset(int index, bool (*action)(const std::wstring& name), const wchar_t* announcement) {
    const std::vector<std::wstring> names = ReadEffectPresetNames();
    if (index < std::ssize(names) && action(names[index])) SpeakWideText(announcement + names[index]);
}

INT_PTR CALLBACK SavePresetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return PromptDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

void ShowEffectPresetMenu(HWND window) {
    const POINT place = ChooseMenuPlace(window);
    TrackPopupMenu(BuildMenu().get(), TPM_LEFTBUTTON, place.x, place.y, 0, window, nullptr);
}

void LoadListedPreset(int index) { ActOnListedPreset(index, LoadEffectPreset, L"Loaded preset "); }

void DeleteListedPreset(int index) { ActOnListedPreset(index, DeleteEffectPreset, L"Deleted preset "); }

void SaveCurrentAsPreset() {
    const std::wstring name = CleanPresetName(AskForText({IDD_SAVE_PRESET, SavePresetDialogProc, IDC_PRESET_NAME}));
    // SaveEffectPreset refuses an empty name, and then nothing is spoken.
    if (SaveEffectPreset(name)) SpeakWideText(Translate("Saved preset") + (L" " + name));
}
