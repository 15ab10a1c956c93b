// The playback engine's state, as far as the layers below it read it. Only playback/ writes it, on the UI thread.
#pragma once

#include <atomic>

#include "platform/sound/sound.h"

enum : int { kMediaNone, kMediaAudio, kMediaVideo };
inline int g_mediaMode = kMediaNone;

// The decoding source; 0 also while the output stream owns it.
inline SoundHandle g_sourceStream = 0;
// The stream that plays.
inline SoundHandle g_outputStream = 0;
// The source, whoever owns it: for its bitrate and chapters.
inline SoundHandle g_infoChannel = 0;
inline float g_sourceRate = 44100;
// A stream without a length: no pause, no tempo, no rate.
inline bool g_isLive = false;
inline bool g_opening = false;
inline bool g_videoShown = false;
// The volume DSP reads it too.
inline std::atomic<bool> g_muted = false;
