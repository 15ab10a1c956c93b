#include "shell/tray.h"

#include "core/dialog.h"
#include "core/main_window.h"
#include "resources/ids.h"
#include "shell/main_menu.h"

#include <shellapi.h>

#include <optional>

namespace {

std::optional<NOTIFYICONDATAW> g_icon;

void AddTrayIcon(HWND window) {
    NOTIFYICONDATAW& icon = g_icon.emplace();
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_TRAY_ICON;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(icon.szTip, kProductTitle, std::size(icon.szTip));
    Shell_NotifyIconW(NIM_ADD, &icon);
}

// Keys let go of while the window was hidden went to whichever window was in front, and this thread may still take
// them for held: the menu would then read a letter as Ctrl and that letter, and do nothing.
void ForgetKeysLetGoElsewhere() {
    BYTE keys[256];
    if (!GetKeyboardState(keys)) return;
    for (const int key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU,
                          VK_RMENU, VK_LWIN, VK_RWIN}) {
        if (GetAsyncKeyState(key) >= 0) keys[key] &= ~0x80;
    }
    SetKeyboardState(keys);
}

void ShowTrayMenu(HWND window) {
    constexpr MenuItem kItems[] = {
        {IDM_TRAY_RESTORE, L"&Restore"},
        {},
        {IDM_PLAY_PAUSE, L"&Play/Pause"},
        {IDM_STOP, L"&Stop"},
        {IDM_PREVIOUS, L"P&revious"},
        {IDM_NEXT, L"&Next"},
        {},
        {IDM_TRAY_EXIT, L"E&xit"},
    };
    // Only with its owner in front, and a message after it, does the menu take keys and close when it is left.
    SetForegroundWindow(GetFrontWindow(window));
    ForgetKeysLetGoElsewhere();
    ShowContextMenu(window, kItems, TPM_RIGHTBUTTON);
    PostMessageW(window, WM_NULL, 0, 0);
}

}  // namespace

void HideToTray(HWND window) {
    if (!g_icon) AddTrayIcon(window);
    ShowWindow(window, SW_HIDE);
}

void RestoreFromTray(HWND window) {
    HWND front = GetFrontWindow(window);
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(front);
}

void ToggleWindowVisibility(HWND window) { IsWindowVisible(window) ? HideToTray(window) : RestoreFromTray(window); }

void RemoveTrayIcon() {
    if (g_icon) Shell_NotifyIconW(NIM_DELETE, &*g_icon);
    g_icon.reset();
}

bool OnTrayMessage(HWND window, UINT message, LPARAM lParam) {
    // A taskbar that has started anew has no icons, and a hidden window would be out of reach.
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    if (message == taskbarCreated && g_icon) AddTrayIcon(window);

    if (message != WM_TRAY_ICON) return false;
    if (lParam == WM_LBUTTONDBLCLK) RestoreFromTray(window);
    if (lParam == WM_RBUTTONUP) ShowTrayMenu(window);
    return true;
}
