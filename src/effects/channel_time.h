#pragma once

#include <cstdint>

#include "platform/sound/sound.h"

// A length or position of the channel in seconds; 0 when the sound layer could not tell it.
inline double ChannelSeconds(SoundHandle channel, std::uint64_t bytes) {
    return bytes == BASS_POS_UNKNOWN ? 0 : BASS_ChannelBytes2Seconds(channel, bytes);
}

inline double ChannelLength(SoundHandle channel) {
    return channel ? ChannelSeconds(channel, BASS_ChannelGetLength(channel, BASS_POS_BYTE)) : 0;
}

inline double ChannelPosition(SoundHandle channel) {
    return channel ? ChannelSeconds(channel, BASS_ChannelGetPosition(channel, BASS_POS_BYTE)) : 0;
}

// Also drops what the channel has buffered.
inline bool SeekChannel(SoundHandle channel, double seconds) {
    return channel && BASS_ChannelSetPosition(channel, BASS_ChannelSeconds2Bytes(channel, seconds), BASS_POS_FLUSH);
}
