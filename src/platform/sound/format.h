#pragma once

namespace sound {

// Samples are interleaved floats. More than two channels come in the standard WAVE order for their number.
struct Format {
    int rate = 0;
    int channels = 0;
};

constexpr int kMaxChannels = 8;

}  // namespace sound
