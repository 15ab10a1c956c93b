#include "playback/transport.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "playback/playlist.h"
#include "playback/stream_chain.h"

namespace {

bool IsAudioPlaying() { return BASS_ChannelIsActive(g_outputStream) == BASS_ACTIVE_PLAYING; }

void ShowNewState() {
    UpdateWindowTitle();
    UpdateStatusBar();
}

}  // namespace

void StartPlayback() {
    if (g_outputStream) {
        if (IsAudioPlaying()) SetAudioPosition(0);
        BASS_ChannelPlay(g_outputStream, false);
        ShowNewState();
    } else if (!HasCurrentEntry()) {
        PlayPlaylistItem(0, true);
    } else if (!g_switching) {
        OpenMediaFile(GetCurrentEntry());
    }
}

void PausePlayback() {
    if (!g_outputStream) return;
    if (g_isLive) return SpeakTranslated("Cannot pause live stream");
    BASS_ChannelPause(g_outputStream);
    if (g_rewindOnPauseMs > 0) SeekRelative(-g_rewindOnPauseMs / 1000.0);
    ShowNewState();
}

void TogglePlayPause() {
    if (!IsAudioPlaying()) {
        StartPlayback();
    } else if (g_isLive) {
        StopPlayback();
    } else {
        PausePlayback();
    }
}

void StopPlayback() {
    if (g_isLive) {
        CloseAudioChain();
    } else if (g_outputStream) {
        BASS_ChannelStop(g_outputStream);
        SetAudioPosition(0);
    }
    ShowNewState();
}

void SeekRelative(double seconds) {
    if (!g_switching && !g_opening) SeekTo(GetAudioPosition() + seconds);
}

void SeekTo(double seconds) {
    SetAudioPosition(seconds);
    UpdateStatusBar();
}

double GetPlaybackPosition() { return GetAudioPosition(); }
