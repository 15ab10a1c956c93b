#pragma once

#include <cstdint>

#include "platform/sound/midi/block.h"

namespace sound::midi {

enum class FilterKind : std::uint8_t { kLowPass, kOnePoleLowPass, kHighPass };

// A voice's filter. The two-pole kinds are resonant and in the state-variable form, which stays stable however fast
// it is swept.
class Filter {
public:
    explicit Filter(FilterKind kind = FilterKind::kLowPass) : kind_(kind) {}

    // The cutoff is in cents, the resonance in centibels.
    void Tune(float cutoff, float resonance, int rate);
    void Process(MonoBlock& block);

private:
    FilterKind kind_;
    float cutoff_ = -1;
    float resonance_ = -1;
    bool open_ = false;  // lets everything through as it is

    float frequency_ = 0;
    float damping_ = 0;
    float feedback_ = 0;
    float gain_ = 0;

    float band_state_ = 0;
    float low_state_ = 0;
};

}  // namespace sound::midi
