#include "platform/sound/midi/limiter.h"

#include <algorithm>
#include <cmath>

namespace sound::midi {
namespace {

// Leaves a full arrangement in a General MIDI font about as loud as a recording, and seldom over the ceiling.
constexpr float kNormalGain = 0.7f;
constexpr float kCeiling = 0.95f;
// Longer than a cycle of the lowest note, which would otherwise be distorted.
constexpr double kHoldSeconds = 0.05;
constexpr double kRecoverySeconds = 0.4;

float Peak(const StereoBlock& block) {
    float peak = 0;
    for (int i = 0; i < kBlockFrames; ++i) peak = std::max({peak, std::abs(block.left[i]), std::abs(block.right[i])});
    return peak;
}

}  // namespace

Limiter::Limiter(int rate)
    : hold_blocks_(static_cast<int>(kHoldSeconds * rate / kBlockFrames) + 1),
      recovery_(static_cast<float>(std::exp(kBlockFrames / kRecoverySeconds / rate))),
      gain_(kNormalGain) {}

StereoBlock Limiter::Process(const StereoBlock& next) {
    // The hold keeps the gain from rising over the waiting block's own limit.
    float gain = blocks_until_recovery_ > 0 ? gain_ : std::min(kNormalGain, gain_ * recovery_);
    if (blocks_until_recovery_ > 0) --blocks_until_recovery_;
    if (const float peak = Peak(next); peak * gain * recovery_ > kCeiling) {
        gain = std::min(gain, kCeiling / peak);
        blocks_until_recovery_ = hold_blocks_;
    }

    StereoBlock output;
    MixRamped(waiting_.left, gain_, gain, output.left);
    MixRamped(waiting_.right, gain_, gain, output.right);
    waiting_ = next;
    gain_ = gain;
    return output;
}

}  // namespace sound::midi
