#pragma once

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/sound/midi/song_source.h"

// Plays a little from the start, the middle and the end. Every sample must be within full scale.
inline void PlayInPlaces(sound::midi::Song song, const sound::MidiConfig& config) {
    constexpr std::size_t kFrames = 512;
    const auto source = sound::midi::MakeSongSource(std::move(song), config);
    const std::int64_t length = source->Length().value();
    for (const std::int64_t start : {std::int64_t{0}, length / 2, length - 100}) {
        std::array<float, 2 * kFrames> samples{};
        if (!source->Seek(start) || source->Read(samples.data(), kFrames).frames == 0) std::abort();
        for (const float sample : samples) {
            if (!(std::abs(sample) <= 1)) std::abort();
        }
    }
}
