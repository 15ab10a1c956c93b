#pragma once

#include "platform/sound/midi/block.h"

namespace sound::midi {

// A voice's resonant two-pole filter, in the state-variable form, which stays stable however fast it is swept.
class LowPass {
public:
    // The cutoff is in cents, the resonance in centibels.
    void Tune(float cutoff, float resonance, int rate);
    void Process(MonoBlock& block);

private:
    float cutoff_ = -1;
    float resonance_ = -1;

    float frequency_ = 0;
    float feedback_ = 0;
    float gain_ = 0;

    float band_state_ = 0;
    float low_state_ = 0;
};

}  // namespace sound::midi
