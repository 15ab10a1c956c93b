/*
 * Receives the main window's messages and passes each to the part of the program that deals with
 * it. MainWindowProc first handles the messages of the window's own life, its commands and its
 * timers. What is left is offered to the tray, then to the video input, then to OnWorkerMessage,
 * and the first that takes it ends the search. Only a message that none of them takes reaches the
 * default procedure.
 */
#include "shell/window_proc.h"

#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "online/downloads/download_manager.h"
#include "online/scheduler/scheduler.h"
#include "playback/recording.h"
#include "playback/stream_chain.h"
#include "playback/tags.h"
#include "playback/transport.h"
#include "resources/ids.h"
#include "shell/commands.h"
#include "shell/hotkeys.h"
#include "shell/lifecycle.h"
#include "shell/main_menu.h"
#include "shell/single_instance.h"
#include "shell/tray.h"
#include "shell/video_input.h"
#include "youtube/player.h"
#include "youtube/updates/update_dialog.h"
#include "youtube/updates/update_install.h"
#include "youtube/worker.h"

namespace {

// Gives the video area all of the client area above the status bar. A hidden bar leaves its
// rectangle at zero and so takes no height. With a client height of 600 and a bar from 700 to 722
// on the screen, the video gets 600 - 22 = 578.
void ArrangeChildren(HWND window) {
    RECT client;
    RECT statusBar{};
    GetClientRect(window, &client);
    // This rectangle is in screen coordinates, unlike the client area, so only its height may be
    // used.
    if (GetWindowLongW(g_statusBar, GWL_STYLE) & WS_VISIBLE) GetWindowRect(g_statusBar, &statusBar);
    MoveWindow(g_videoArea, 0, 0, client.right, client.bottom - (statusBar.bottom - statusBar.top), TRUE);
}

void OnSize(HWND window, WPARAM kind) {
    // A status bar places itself when it gets WM_SIZE. That comes first because ArrangeChildren
    // measures the bar.
    SendMessageW(g_statusBar, WM_SIZE, 0, 0);
    // A minimised window has no client area worth dividing, so the children keep their places
    // until it is restored.
    if (kind != SIZE_MINIMIZED) ArrangeChildren(window);
    if (kind == SIZE_MINIMIZED && g_minimizeToTray) HideToTray(window);
}

void OnTimer(WPARAM timer) {
    switch (timer) {
        case TIMER_STATUS_REFRESH:
            return UpdateStatusBar();
        case TIMER_BATCH_OPEN:
            return OpenPendingFiles();
        case TIMER_HIDE_CURSOR:
            return HideRestingCursor(g_mainWindow);
        case TIMER_SCHEDULER:
            return RunDueScheduledEvents();
        case TIMER_SCHEDULE_STOP:
            return EndScheduledEvent();
    }
}

// What other threads hand to the UI thread. False for any other message.
bool OnWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DOWNLOAD_FINISHED:
            GetDownloadManager().HandleDownloadFinished(static_cast<int>(wParam), lParam != 0);
            return true;
        case WM_SPEECH_QUEUE:
            DrainSpeechQueue();
            return true;
        case WM_STREAM_TITLE_CHANGED:
            OnStreamTitleChanged();
            UpdateWindowTitle();
            return true;
        case WM_STREAM_ENDED:
            OnStreamEnded(static_cast<SoundHandle>(wParam));
            return true;
        case WM_STREAM_DOWNLOADED:
            OnStreamDownloaded();
            return true;
        case WM_VIDEO_ENDED:
            // A nonzero lParam reports a failure. Only then is the YouTube stream asked, and if it
            // takes the failure, as when its download is still awaited, OnVideoEnded is not
            // called.
            if (lParam == 0 || !HandleYouTubeStreamFailure(wParam)) OnVideoEnded(wParam, lParam != 0);
            return true;
        case WM_YOUTUBE_AUDIO_CACHED:
            // The worker has posted a heap object through lParam, and it is taken over here, so
            // the message must be handled just once.
            if (const auto videoId = TakePosted<std::wstring>(lParam)) SwitchYouTubeStreamToCache(*videoId);
            return true;
        case WM_UPDATE_CHECK_RESULT:
            if (const auto update = TakePosted<UpdateInfo>(lParam)) {
                HandleUpdateCheckResult(g_mainWindow, *update, update->automatic);
            }
            return true;
        case WM_UPDATE_DOWNLOADED:
            ApplyDownloadedUpdate();
            return true;
        case WM_ENCODER_ENDED:
            OnEncoderEnded(static_cast<SoundHandle>(wParam));
            return true;
    }
    return false;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // An answer of -1 makes the creation of the window fail, and its creator gets a null
            // handle.
            return StartUp(window) ? 0 : -1;
        case WM_DESTROY:
            ShutDown();
            return 0;
        // A wParam of zero means that the session goes on after all, so the window stays.
        case WM_ENDSESSION:
            // When Windows shuts down, no WM_DESTROY follows.
            if (wParam) DestroyWindow(window);
            return 0;
        case WM_COMMAND:
            RunCommand(LOWORD(wParam), lParam);
            return 0;
        case WM_SIZE:
            OnSize(window, wParam);
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_HOTKEY:
            OnHotkey(static_cast<int>(wParam));
            return 0;
        case WM_COPYDATA:
            // The data belongs to the sender and is valid only during this call.
            ReceiveForwardedPath(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            return TRUE;
        case WM_INITMENUPOPUP:
            // The high word is nonzero for the window's system menu, which has no recent files.
            if (HIWORD(lParam) == 0 && GetMenu(window)) RefreshRecentFilesMenu(GetMenu(window));
            // The message still goes through the handlers below to the default procedure.
            break;
    }
    if (OnTrayMessage(window, message, lParam)) return 0;
    if (HandleVideoInput(window, message, wParam)) return 0;
    return OnWorkerMessage(message, wParam, lParam) ? 0 : DefWindowProcW(window, message, wParam, lParam);
}
