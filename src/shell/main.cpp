#include <windows.h>

#include "core/dialog.h"
#include "core/logger.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "online/downloads/download_manager.h"
#include "platform/win/handles.h"
#include "playback/audio_engine.h"
#include "playback/playlist.h"
#include "playback/resume.h"
#include "resources/ids.h"
#include "shell/file_types.h"
#include "shell/hotkeys.h"
#include "shell/single_instance.h"
#include "shell/window_proc.h"
#include "youtube/youtube_dialog.h"

namespace {

int FailToStart(const char* reason) {
    ShowMessage(nullptr, Translate(reason), kProductTitle, MB_ICONERROR);
    return 1;
}

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_LIRABEL));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}

int RunMessageLoop(HINSTANCE instance) {
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND dialog = GetYouTubeDialogWindow();
        if (dialog && IsDialogMessageW(dialog, &message)) continue;
        const bool dialogHasKeys = dialog && (GetForegroundWindow() == dialog || IsChild(dialog, GetFocus()));
        if (!dialogHasKeys && TranslateAcceleratorW(g_mainWindow, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int showCommand) {
    // No DLL may come from the current folder, which is that of whatever file was double-clicked.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                             LOAD_LIBRARY_SEARCH_SYSTEM32);
    InitLogger();
    SetDllDirectoryW(JoinPath(GetExeFolder(), L"lib").c_str());
    if (HandOverToRunningInstance()) return 0;

    const win::ComScope com(COINIT_APARTMENTTHREADED);
    InitTranslations();
    LoadSettings();
    StartAudioDevice();
    if (g_registerFileTypes) RegisterAllFileTypes();
    LoadHotkeys();
    ResetYouTubeState();
    AddCommandLineFiles();
    // yt-dlp takes options and helper programs from the current folder, where a download may have put them.
    SetCurrentDirectoryW(GetDataFolder().c_str());

    if (!RegisterMainWindowClass(instance)) return FailToStart("Failed to register window class.");
    HWND window = CreateWindowExW(0, kMainWindowClass, kProductTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  ScaleForScreen(kMainWindowSize.cx), ScaleForScreen(kMainWindowSize.cy), nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return FailToStart("Failed to create window.");
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    if (g_playlist.empty()) RestorePlaybackState();

    const int exitCode = RunMessageLoop(instance);
    GetDownloadManager().ShutdownDownloadManager();
    return exitCode;
}
