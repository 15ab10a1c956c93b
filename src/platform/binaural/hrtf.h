#pragma once

#include <span>
#include <vector>

#include "platform/binaural/kemar.h"

namespace binaural {

const Measurement& FindNearestMeasurement(Vector direction);

// The measurements at one sample rate. A response is resampled when it is asked for: most are never needed.
struct Hrtf {
public:
    Hrtf(int rate, float volume);

    std::size_t Length() const { return taps_.size(); }
    // Fills `response`, which holds Length() samples.
    void GetResponse(const Measurement& measurement, int ear, std::span<float> response) const;

private:
    // One tap at the new rate: a weighted sum of the measured taps from `first` on.
    struct Tap {
        int first;
        std::vector<float> weights;
    };

    std::vector<Tap> taps_;
};

}  // namespace binaural
