#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sound {

inline float GainFromDecibels(float decibels) { return std::pow(10.0f, decibels / 20); }

// Whatever remembers samples calls this first: one NaN, or a value large enough to overflow, would stay in it for good.
inline void RemoveWildSamples(float* samples, std::size_t count) {
    constexpr float kLimit = 1000;
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = std::isfinite(samples[i]) ? std::clamp(samples[i], -kLimit, kLimit) : 0;
    }
}

}  // namespace sound
