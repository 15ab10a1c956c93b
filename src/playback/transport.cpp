/*
 * Sends each playback command to the video player or to the audio output, whichever is open. Video
 * is asked about first everywhere, and the audio branches then depend on whether there is an
 * output stream and whether it is live. Commands that change the state refresh the status bar
 * afterwards. OnVideoEnded moves the playlist on when a video finishes or fails.
 */
#include "playback/transport.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "playback/open_errors.h"
#include "playback/playlist.h"
#include "playback/stream_chain.h"
#include "playback/video/video_player.h"

namespace {

bool IsVideoOpen() { return g_mediaMode == kMediaVideo; }

bool IsAudioPlaying() { return BASS_ChannelIsActive(g_outputStream) == BASS_ACTIVE_PLAYING; }

void ShowNewState() {
    UpdateWindowTitle();
    UpdateStatusBar();
}

}  // namespace

void StartPlayback() {
    if (IsVideoOpen()) {
        ResumeVideo();
        UpdateStatusBar();
    } else if (g_outputStream) {
        // Starting over takes this seek, because the false below makes BASS resume from the
        // current position.
        if (IsAudioPlaying()) SetAudioPosition(0);
        BASS_ChannelPlay(g_outputStream, false);
        ShowNewState();
    } else if (!HasCurrentEntry()) {
        // With no current entry, playback begins at the top of the playlist.
        PlayPlaylistItem(0, true);
    } else if (!g_switching) {
        OpenMediaFile(GetCurrentEntry());
    }
}

void PausePlayback() {
    if (IsVideoOpen()) {
        PauseVideo();
        return UpdateStatusBar();
    }
    if (!g_outputStream) return;
    if (g_isLive) return SpeakTranslated("Cannot pause live stream");
    BASS_ChannelPause(g_outputStream);
    // Steps back so that some sound is heard again on resuming: 1500 ms becomes a seek of -1.5
    // seconds. It follows the pause, so the position no longer moves.
    if (g_rewindOnPauseMs > 0) SeekRelative(-g_rewindOnPauseMs / 1000.0);
    ShowNewState();
}

void TogglePlayPause() {
    if (IsVideoOpen()) {
        ToggleVideoPause();
        UpdateStatusBar();
    } else if (!IsAudioPlaying()) {
        StartPlayback();
    } else if (g_isLive) {
        StopPlayback();
    } else {
        PausePlayback();
    }
}

void StopPlayback() {
    CloseVideo();
    if (g_isLive) {
        // A live stream is closed altogether, while a file keeps its stream and goes back to 0,
        // ready to start again.
        CloseAudioChain();
    } else if (g_outputStream) {
        BASS_ChannelStop(g_outputStream);
        SetAudioPosition(0);
    }
    ShowNewState();
}

void SeekRelative(double seconds) {
    if (IsVideoOpen()) {
        SeekVideoRelative(seconds);
    } else if (!g_switching && !g_opening) {
        // Ignored while an entry is being switched or opened, when the position to count from is
        // not settled.
        SeekTo(GetAudioPosition() + seconds);
    }
}

void SeekTo(double seconds) {
    IsVideoOpen() ? SeekVideoTo(seconds) : SetAudioPosition(seconds);
    UpdateStatusBar();
}

double GetPlaybackPosition() { return IsVideoOpen() ? GetVideoPosition() : GetAudioPosition(); }

double GetPlaybackLength() { return IsVideoOpen() ? GetVideoDuration() : GetAudioLength(); }

void OnVideoEnded(std::int64_t entryId, bool failed) {
    // The message is posted, so it can arrive after another video was opened; the entry id weeds
    // out such late ones.
    if (!IsVideoOpen() || !IsCurrentVideo(entryId)) return;
    if (!failed) return PlayNextEntry(true);

    // Only now is it known that the entry did not open, so this is where the following one is tried.
    const bool wasEntry = GetOpenMedia() == GetCurrentEntry();
    // GetOpenMedia is asked before StopPlayback closes the video.
    SpeakTranslated(GetVideoFailureKey(GetOpenMedia()));
    StopPlayback();
    // Moves on only if the failed video was the current playlist entry; something opened outside
    // the playlist just stops.
    if (wasEntry) PlayPlaylistItem(g_currentIndex + 1, true);
}
