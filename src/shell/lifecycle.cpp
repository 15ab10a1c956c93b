#include "shell/lifecycle.h"

#include <commctrl.h>

#include <utility>

#include "core/database.h"
#include "core/logger.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "effects/parameters.h"

namespace {

bool g_running = false;

void CreateChildren(HWND window) {
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    g_videoArea = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_CLIPSIBLINGS | SS_BLACKRECT, 0, 0, 100, 100,
                                  window, nullptr, instance, nullptr);
}

}  // namespace

bool StartUp(HWND window) {
    g_mainWindow = window;
    CreateChildren(window);
    // Without its database the program still runs; what needs one says so when it is used.
    OpenDatabase();
    ResetEffectParameters();
    LoadEffectSettingsAndRecentFiles();
    InitSpeechQueue();
    InstallMainMenu();
    g_running = true;
    return true;
}

void ShutDown() {
    if (!std::exchange(g_running, false)) return;
    SaveSettings();
    CloseDatabase();
    ShutdownLogger();
    ShutdownSpeechQueue();
    PostQuitMessage(0);
}
