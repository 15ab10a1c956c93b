#include "shell/window_proc.h"

#include "core/main_window.h"
#include "core/speech_queue.h"
#include "resources/ids.h"
#include "shell/commands.h"
#include "shell/lifecycle.h"

namespace {

void ArrangeChildren(HWND window) {
    RECT client;
    RECT statusBar{};
    GetClientRect(window, &client);
    if (GetWindowLongW(g_statusBar, GWL_STYLE) & WS_VISIBLE) GetWindowRect(g_statusBar, &statusBar);
    MoveWindow(g_videoArea, 0, 0, client.right, client.bottom - (statusBar.bottom - statusBar.top), TRUE);
}

void OnSize(HWND window, WPARAM kind) {
    SendMessageW(g_statusBar, WM_SIZE, 0, 0);
    if (kind != SIZE_MINIMIZED) ArrangeChildren(window);
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return StartUp(window) ? 0 : -1;
        case WM_DESTROY:
            ShutDown();
            return 0;
        case WM_COMMAND:
            RunCommand(LOWORD(wParam));
            return 0;
        case WM_SIZE:
            OnSize(window, wParam);
            return 0;
        case WM_SPEECH_QUEUE:
            DrainSpeechQueue();
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
