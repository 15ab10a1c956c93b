#pragma once

#include <span>

#include "platform/speedy/tension.h"

namespace speedy {

// Chooses a speed for each slice: slower than asked where the tension is high, faster where it is low, and corrected
// by a slow feedback so that the speed asked for holds over a few seconds.
class Pacer {
public:
    Pacer(int sampleRate, int channels) : meter_(sampleRate, channels) {}

    int SliceFrames() const { return meter_.SliceFrames(); }
    // `speed` is above 1, and so is the result. `strength` runs from 0 (even) to 1.
    float NextSpeed(std::span<const float> slice, float speed, float strength);
    // Takes the frames that really came out for the last slice.
    void CountOutput(double frames, float speed);
    void ForgetDrift() { drift_ = 0; }

private:
    TensionMeter meter_;
    float tension_ = 0;
    float mean_tension_ = 0;
    int slices_in_mean_ = 0;
    double drift_ = 0;  // seconds of input by which the output is late
};

}  // namespace speedy
