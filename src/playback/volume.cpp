/*
 * Changes volume and mute and carries both to what is playing. SetVolume and SetMuted store the
 * shared value and then call ApplyVolume, which hands the pair to the video player in video mode.
 */
#include "playback/volume.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "effects/chain.h"
#include "playback/video/video_player.h"

// The volume DSP needs no word: it reads the values for each block.
void ApplyVolume() {
    ApplyLegacyVolume();
    if (g_mediaMode == kMediaVideo) {
        SetVideoVolume(g_volume);
        SetVideoMute(g_muted);
    }
    UpdateStatusBar();
}

void SetVolume(float volume) {
    // With a maximum of 1, a request for 1.03 becomes 1, and the percentage spoken below is the
    // limited one.
    g_volume = std::clamp(volume, 0.0f, GetMaximumVolume());
    if (g_speakVolume) SpeakText(FormatText(TranslateUtf8("Volume %d%%").c_str(), ToPercent(g_volume)));
    ApplyVolume();
}

void SetMuted(bool muted) {
    g_muted = muted;
    ApplyVolume();
}

void ToggleMute() {
    SetMuted(!g_muted);
    SpeakTranslated(g_muted ? "Muted" : "Unmuted");
}
