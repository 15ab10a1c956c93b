#pragma once

namespace sound {

// Samples are interleaved floats. More than two channels come in the standard WAVE order for their number.
struct Format {
    int rate = 0;
    int channels = 0;
};

constexpr int kMaxChannels = 8;

constexpr bool IsUsableRate(long long rate) { return rate >= 100 && rate <= 6'144'000; }

}  // namespace sound
