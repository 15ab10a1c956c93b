// What keeps a block of samples fit to be processed and heard.
#pragma once

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace sound {

constexpr std::size_t kMaxBlockFrames = 4096;

// Zeroes the samples that are not numbers. A block that goes more than 60 dB over full scale is garbage or a filter
// that has blown up, and would be heard as a burst of noise: all of it is zeroed.
inline void SilenceGarbage(std::span<float> samples) {
    constexpr float kLoudest = 1024;
    for (float& sample : samples) {
        if (std::abs(sample) <= kLoudest) continue;
        if (std::isfinite(sample)) return std::fill(samples.begin(), samples.end(), 0.0f);
        sample = 0;
    }
}

// While it lives, this thread treats denormal numbers as zero: a fading echo would otherwise cost many times the CPU.
class DenormalsFlushed {
public:
    DenormalsFlushed() { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
    DenormalsFlushed(const DenormalsFlushed&) = delete;
    DenormalsFlushed& operator=(const DenormalsFlushed&) = delete;
    ~DenormalsFlushed() { _mm_setcsr(saved_); }

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x40;
    const unsigned saved_ = _mm_getcsr();
};

}  // namespace sound
