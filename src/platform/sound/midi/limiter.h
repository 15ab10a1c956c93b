#pragma once

#include "platform/sound/midi/block.h"

namespace sound::midi {

// Brings the sum of the voices to a sensible loudness, and turns it down smoothly wherever it would clip.
class Limiter {
public:
    explicit Limiter(int rate);

    // Looks one block ahead: takes the next block and returns the one before it.
    StereoBlock Process(const StereoBlock& next);

private:
    int hold_blocks_;
    float recovery_;

    StereoBlock waiting_;
    float gain_;
    int blocks_until_recovery_ = 0;
};

}  // namespace sound::midi
