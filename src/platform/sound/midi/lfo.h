#pragma once

#include <algorithm>
#include <cmath>

#include "platform/sound/midi/generators.h"

namespace sound::midi {

// A triangle between -1 and 1 that rests at 0 for its delay and then rises, growing to its full size in its fade.
class Lfo {
public:
    void Tune(float delayTimecents, float frequencyCents) {
        delay_ = TimecentsToSeconds(delayTimecents);
        hertz_ = CentsToHertz(frequencyCents);
    }
    void Fade(double seconds) { fade_ = seconds; }

    void Advance(double seconds) {
        age_ += seconds;
        phase_ += std::clamp(age_ - delay_, 0.0, seconds) * hertz_;
        if (phase_ >= 1) phase_ -= std::floor(phase_);
    }

    float Value() const {
        const double size = fade_ > 0 ? std::clamp((age_ - delay_) / fade_, 0.0, 1.0) : 1;
        return static_cast<float>((1 - 4 * std::abs(phase_ - 0.5)) * size);
    }

private:
    double delay_ = 0;
    double hertz_ = 0;
    double fade_ = 0;
    double age_ = 0;
    double phase_ = 0.25;  // in cycles from the lowest point
};

}  // namespace sound::midi
