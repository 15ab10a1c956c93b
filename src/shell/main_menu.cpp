#include "shell/main_menu.h"

#include "core/dialog.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "platform/win/handles.h"
#include "resources/ids.h"

namespace {

// By position and not by text, which depends on the language.
HMENU FindFirstSubmenu(HMENU menu) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (HMENU submenu = GetSubMenu(menu, position)) return submenu;
    }
    return nullptr;
}

}  // namespace

// Loaded anew, because a menu that has been translated no longer holds the keys.
void InstallMainMenu() {
    const win::Menu previous(GetMenu(g_mainWindow));
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    TranslateMenu(menu);
    SetMenu(g_mainWindow, menu);
    UpdateShuffleCheckMark();
}

void UpdateShuffleCheckMark() {
    CheckMenuItem(GetMenu(g_mainWindow), IDM_SHUFFLE, g_shuffle ? MF_CHECKED : MF_UNCHECKED);
}

void RefreshRecentFilesMenu(HMENU menuBar) {
    HMENU menu = FindFirstSubmenu(GetSubMenu(menuBar, 0));
    if (!menu) return;

    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    if (g_recentFiles.empty()) AppendMenuW(menu, MF_GRAYED, 0, Translate("(Empty)"));
    for (std::size_t i = 0; i < g_recentFiles.size(); ++i) {
        const std::wstring name = EscapeMenuText(CutText(GetFileNamePart(g_recentFiles[i]), 266));
        AppendMenuW(menu, MF_STRING, IDM_RECENT_FIRST + i,
                    (L"&" + std::to_wstring((i + 1) % 10) + L" " + name).c_str());
    }
}

void ShowContextMenu(HWND window, std::span<const MenuItem> items, UINT flags) {
    const win::Menu menu(CreatePopupMenu());
    for (const auto& [command, text] : items) AppendMenuW(menu.get(), text ? MF_STRING : MF_SEPARATOR, command, text);
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(menu.get(), flags, cursor.x, cursor.y, 0, window, nullptr);
}
