#include "shell/lifecycle.h"

#include <commctrl.h>

#include <utility>

#include "core/database.h"
#include "core/logger.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "effects/parameters.h"
#include "online/scheduler/scheduler.h"
#include "playback/audio_engine.h"
#include "playback/recording.h"
#include "playback/resume.h"
#include "playback/stream_chain.h"
#include "playback/video/video_player.h"
#include "resources/ids.h"
#include "shell/hotkeys.h"
#include "shell/single_instance.h"
#include "shell/status_bar.h"
#include "shell/tray.h"
#include "youtube/updates/update_check.h"
#include "youtube/updates/ytdlp_update.h"
#include "youtube/youtube_dialog.h"

namespace {

bool g_running = false;

void CreateChildren(HWND window) {
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CreateStatusBar(window, instance);
    g_videoArea = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_CLIPSIBLINGS | SS_BLACKRECT, 0, 0, 100, 100,
                                  window, nullptr, instance, nullptr);
}

}  // namespace

bool StartUp(HWND window) {
    g_mainWindow = window;
    CreateChildren(window);
    if (!InitAudioEngine(window)) return false;
    // Without its database the program still runs; what needs one says so when it is used.
    OpenDatabase();
    ResetEffectParameters();
    LoadEffectSettingsAndRecentFiles();
    InitSpeechQueue();
    RegisterHotkeys();
    InstallMainMenu();
    SetTimer(window, TIMER_STATUS_REFRESH, 250, nullptr);
    StartSchedulerTimer();
    g_running = true;

    PlayCommandLineFiles();
    UpdateStatusBar();
    StartStartupUpdateCheck();
    StartYtdlpSelfUpdate();
    return true;
}

void ShutDown() {
    if (!std::exchange(g_running, false)) return;
    for (const int timer : {TIMER_STATUS_REFRESH, TIMER_SCHEDULER, TIMER_SCHEDULE_STOP}) KillTimer(g_mainWindow, timer);
    RemoveTrayIcon();
    UnregisterHotkeys();
    StopRecording();
    SaveResumePosition(GetOpenMedia());
    SavePlaybackState();
    SaveSettings();
    ResetYouTubeState();
    CloseDatabase();
    ShutdownVideo();
    ShutdownLogger();
    FreeAudioEngine();
    ShutdownSpeechQueue();
    PostQuitMessage(0);
}
