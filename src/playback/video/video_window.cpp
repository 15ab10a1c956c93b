/*
 * Makes room for a video picture in the main window and takes that window to full screen and back.
 * ShowVideoArea sets g_videoShown and HideVideoArea clears it; ToggleFullscreen does nothing
 * without it. Entering full screen stores the style and the rectangle that leaving it puts back,
 * so the two steps must alternate.
 */
#include "playback/video/video_window.h"

#include <utility>

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/speech_queue.h"
#include "platform/win/handles.h"

namespace {

constexpr SIZE kSmallestForVideo = {640, 400};
constexpr SIZE kVideoWindowSize = {854, 530};

// From before full screen.
LONG g_windowedStyle = 0;
RECT g_windowedRect;

// The state last passed to SetCursorShown, which compares each new request with it.
bool g_cursorShown = true;

// A window that the user has minimised or maximised stays so.
void Resize(SIZE size) {
    if (!IsIconic(g_mainWindow) && !IsZoomed(g_mainWindow)) ResizeWindow(g_mainWindow, size);
}

// Visible, disabled and minimised are taken from the window as it is now, because a stored style
// may be older than the latest hiding or minimising. SWP_FRAMECHANGED makes Windows apply the new
// style to the frame.
void Reframe(HWND window, LONG style, const RECT& place) {
    constexpr LONG kState = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE;
    SetWindowLongW(window, GWL_STYLE, (style & ~kState) | (GetWindowLongW(window, GWL_STYLE) & kState));
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    // Posted, so it is handled after the caller has finished. SetWindowPos alone brings no WM_SIZE
    // when the size stays the same.
    PostMessageW(window, WM_SIZE, 0, 0);
}

void EnterFullscreen(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    // Both values must be read before the steps below change the window.
    g_windowedStyle = GetWindowLongW(window, GWL_STYLE);
    GetWindowRect(window, &g_windowedRect);

    g_fullscreen = true;
    ShowWindow(g_statusBar, SW_HIDE);
    // SetMenu detaches the old menu without destroying it, so its handle is taken first.
    // LeaveFullscreen installs a menu again.
    const win::Menu menu(GetMenu(window));
    SetMenu(window, nullptr);
    Reframe(window, static_cast<LONG>(WS_POPUP), monitor.rcMonitor);
}

void LeaveFullscreen(HWND window) {
    g_fullscreen = false;
    SetCursorShown(true);
    ShowWindow(g_statusBar, SW_SHOW);
    InstallMainMenu();
    Reframe(window, g_windowedStyle, g_windowedRect);
}

}  // namespace

void ShowVideoArea() {
    g_videoShown = true;
    ShowWindow(g_videoArea, SW_SHOW);
    RECT now;
    GetWindowRect(g_mainWindow, &now);
    // One short side is enough: unscaled, 800 by 390 is cramped because of its height. A minimised
    // window measures small too, but Resize leaves it alone.
    const bool cramped = now.right - now.left < ScaleForScreen(kSmallestForVideo.cx) ||
                         now.bottom - now.top < ScaleForScreen(kSmallestForVideo.cy);
    if (cramped && !g_fullscreen) Resize(kVideoWindowSize);
}

void HideVideoArea() {
    // A second call stops here, so the window goes back to its usual size once for each video
    // shown.
    if (!std::exchange(g_videoShown, false)) return;
    // Full screen ends first; otherwise its stored rectangle would undo the size set below.
    if (g_fullscreen) LeaveFullscreen(g_mainWindow);
    ShowWindow(g_videoArea, SW_HIDE);
    Resize(kMainWindowSize);
}

void ToggleFullscreen(HWND window) {
    if (!g_videoShown) return;
    g_fullscreen ? LeaveFullscreen(window) : EnterFullscreen(window);
    SpeakTranslated(g_fullscreen ? "Fullscreen" : "Windowed");
}

// Windows counts the calls, so each must be a change.
void SetCursorShown(bool shown) {
    if (std::exchange(g_cursorShown, shown) != shown) ShowCursor(shown);
}
