#pragma once

#include <algorithm>
#include <cmath>

#include "platform/sound/midi/generators.h"

namespace sound::midi {

// A triangle between -1 and 1 that rests at 0 for its delay and then rises.
class Lfo {
public:
    void Tune(float delayTimecents, float frequencyCents) {
        delay_ = TimecentsToSeconds(delayTimecents);
        hertz_ = CentsToHertz(frequencyCents);
    }

    void Advance(double seconds) {
        age_ += seconds;
        phase_ += std::clamp(age_ - delay_, 0.0, seconds) * hertz_;
        if (phase_ >= 1) phase_ -= std::floor(phase_);
    }

    float Value() const { return static_cast<float>(1 - 4 * std::abs(phase_ - 0.5)); }

private:
    double delay_ = 0;
    double hertz_ = 0;
    double age_ = 0;
    double phase_ = 0.25;  // in cycles from the lowest point
};

}  // namespace sound::midi
