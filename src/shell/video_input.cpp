/*
 * Turns keys and mouse events over a shown video into a full-screen command, a menu or a change of
 * the cursor. In full screen, a move of the mouse shows the cursor and starts a timer. The window
 * procedure hands the expiry of that timer to HideRestingCursor, which takes the cursor away
 * again.
 */
#include "shell/video_input.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "playback/video/video_window.h"
#include "resources/ids.h"
#include "shell/main_menu.h"

namespace {

void ShowVideoMenu(HWND window) {
    constexpr MenuItem kItems[] = {
        {IDM_FULLSCREEN, L"Fullscreen\tF11"},
        {},
        {IDM_CYCLE_SUBTITLES, L"Cycle Subtitles"},
        {IDM_LOAD_SUBTITLE, L"Load Subtitle File..."},
        {IDM_CYCLE_AUDIO_TRACK, L"Cycle Audio Track"},
        {IDM_CYCLE_ASPECT, L"Cycle Aspect Ratio"},
        {},
        {IDM_SCREENSHOT, L"Take Screenshot"},
    };
    SetCursorShown(true);
    ShowContextMenu(window, kItems, TPM_LEFTBUTTON);
}

}  // namespace

bool HandleVideoInput(HWND window, UINT message, WPARAM wParam) {
    if (!g_videoShown) return false;
    // Escape counts only in full screen; otherwise it is passed on like any other key.
    const bool toggleKey = message == WM_KEYDOWN && (wParam == VK_F11 || (wParam == VK_ESCAPE && g_fullscreen));
    if (toggleKey || message == WM_LBUTTONDBLCLK) {
        PostCommand(IDM_FULLSCREEN);
        return true;
    }
    if (message == WM_RBUTTONUP) {
        ShowVideoMenu(window);
        return true;
    }
    if (message == WM_MOUSEMOVE && g_fullscreen) {
        SetCursorShown(true);
        // Setting a timer whose id is in use restarts it, so the three seconds run from the last
        // move.
        SetTimer(window, TIMER_HIDE_CURSOR, 3000, nullptr);
    }
    return false;
}

void HideRestingCursor(HWND window) {
    // A window timer fires again and again until it is killed; the next move sets a new one.
    KillTimer(window, TIMER_HIDE_CURSOR);
    POINT cursor{};
    RECT place{};
    GetCursorPos(&cursor);
    GetWindowRect(window, &place);
    // A menu or a dialog in front of the video needs the cursor.
    const bool unobstructed = IsWindowEnabled(window) && !GetCapture();
    if (g_fullscreen && unobstructed && PtInRect(&place, cursor)) SetCursorShown(false);
}
