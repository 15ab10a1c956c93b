#pragma once

#include <array>

namespace sound::midi {

// Events, envelopes and LFOs take effect from one block to the next: less than a millisecond at the usual rates.
constexpr int kBlockFrames = 32;

using MonoBlock = std::array<float, kBlockFrames>;

struct StereoBlock {
    MonoBlock left{};
    MonoBlock right{};
};

// Adds `input` to `output` with a gain that moves evenly, so that a change of level makes no click.
inline void MixRamped(const MonoBlock& input, float fromGain, float toGain, MonoBlock& output) {
    const float step = (toGain - fromGain) / kBlockFrames;
    for (int i = 0; i < kBlockFrames; ++i) output[i] += input[i] * (fromGain + step * static_cast<float>(i + 1));
}

}  // namespace sound::midi
