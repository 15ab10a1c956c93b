/*
 * Changes the rate of interleaved sound with a windowed sinc kernel. Push sorts the input into one
 * row per channel, and Pull walks `position_` along the rows in steps of `step_`, blending two
 * neighbouring kernel phases for each frame that falls between input frames. `position_` and
 * `size_` both count from the start of a row, so they move together when Push drops old input. A
 * caller asks Wanted, pushes that much and then pulls.
 */
#include "platform/sound/output/resampler.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/sound/channels/samples.h"

namespace sound {
namespace {

// 64 taps under a Kaiser window: flat up to 0.42 of the lower rate, and 90 dB down from about half of it.
constexpr std::size_t kReach = 32;
constexpr double kCutoff = 0.465;
constexpr double kKaiserBeta = 9;
constexpr std::size_t kPhases = 256;
constexpr std::size_t kPrototypeSteps = 512;  // per frame

constexpr std::size_t kLanes = 4;
// The kernel stops widening here, which bounds its reach at 32 * 64 = 2048 frames and gives the
// buffers a fixed size.
constexpr std::size_t kMaxStretch = 64;
constexpr std::size_t kMaxReach = kReach * kMaxStretch;
// Room for the past, what is left of one block, the next block and the silence after the last.
constexpr std::size_t kRowFrames = 4 * kMaxReach + 2 * kMaxBlockFrames;

// Sums the power series, getting each term from the one before: for 2 it adds 1, 1, 0.25 and so
// on, until a term no longer matters. Zero gives 1.
double BesselI0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; term > sum * 1e-10; ++k) {
        term *= x * x / (4.0 * k * k);
        sum += term;
    }
    return sum;
}

// One side of the impulse response.
const std::vector<float>& Prototype() {
    // Built once, on first use, and shared by all resamplers. It is never freed, so it stays valid
    // during shutdown.
    static const auto* const prototype = [] {
        auto* values = new std::vector<float>(kReach * kPrototypeSteps + 1);
        const double windowPeak = BesselI0(kKaiserBeta);
        (*values)[0] = 2 * kCutoff;
        // Time 0 is set apart because the formula would divide zero by zero there. The last entry
        // stays 0, where the kernel ends.
        for (std::size_t i = 1; i + 1 < values->size(); ++i) {
            const double time = static_cast<double>(i) / kPrototypeSteps;
            const double window = BesselI0(kKaiserBeta * std::sqrt(1 - time * time / (kReach * kReach))) / windowPeak;
            const double angle = std::numbers::pi * time;
            (*values)[i] = static_cast<float>(window * std::sin(2 * kCutoff * angle) / angle);
        }
        return values;
    }();
    return *prototype;
}

// `count` is a multiple of twice kLanes.
float DotProduct(const float* a, const float* b, std::size_t count) {
    __m128 even = _mm_setzero_ps();
    __m128 odd = _mm_setzero_ps();
    // The loads are unaligned because the input window can begin at any frame.
    for (std::size_t i = 0; i < count; i += 2 * kLanes) {
        even += _mm_loadu_ps(a + i) * _mm_loadu_ps(b + i);
        odd += _mm_loadu_ps(a + i + kLanes) * _mm_loadu_ps(b + i + kLanes);
    }
    const __m128 sum = even + odd;
    return sum[0] + sum[1] + sum[2] + sum[3];
}

}  // namespace

// The kernel table has room for the largest product of phases and taps at any stretch, so
// BuildKernels never allocates.
Resampler::Resampler(int channels)
    : channels_(channels),
      prototype_(Prototype()),
      input_(channels_ * kRowFrames),
      kernels_(2 * (kPhases * (kReach + kLanes) + 2 * (kMaxReach + kLanes))),
      kernel_(2 * kMaxReach) {
    Reset();
    BuildKernels(1);
}

void Resampler::SetStep(double step) {
    step_ = step;
    // Below a step of 1 the kernel keeps its normal width. Above it, the kernel widens to remove
    // what the lower output rate cannot carry: a step of 2 gives a reach of 64 and 128 phases.
    const double stretch = std::clamp<double>(step, 1, kMaxStretch);
    if (stretch != stretch_) BuildKernels(stretch);
}

// A wider kernel is smoother and needs fewer phases, so the table keeps its size.
void Resampler::BuildKernels(double stretch) {
    stretch_ = stretch;
    reach_ = static_cast<std::size_t>(std::ceil(kReach * stretch / kLanes)) * kLanes;
    phases_ = static_cast<std::size_t>(std::ceil(kPhases / stretch));
    float* value = kernels_.data();
    // One row more than there are phases, because Interpolate blends a row with the one after it,
    // even at the last phase.
    for (std::size_t phase = 0; phase <= phases_; ++phase) {
        const double centre = static_cast<double>(reach_ - 1) + static_cast<double>(phase) / phases_;
        for (std::size_t tap = 0; tap < 2 * reach_; ++tap) {
            // Dividing the distance by the stretch widens the kernel, and dividing the value by it
            // keeps the gain the same.
            const double at = std::abs(tap - centre) / stretch * kPrototypeSteps;
            const auto index = static_cast<std::size_t>(at);
            const bool inside = index + 1 < prototype_.size();
            *value++ = inside ? std::lerp(prototype_[index], prototype_[index + 1], at - index) / stretch : 0;
        }
    }
}

void Resampler::Reset() {
    for (std::size_t channel = 0; channel < channels_; ++channel) {
        std::fill_n(&input_[channel * kRowFrames], kMaxReach, 0.0f);
    }
    // The silence stands for the past, so that the kernel can reach back from the very first
    // frame.
    size_ = kMaxReach;
    position_ = kMaxReach;
}

// A step of 1 is not enough: at position 10.5 each frame still falls between two input frames.
bool Resampler::PassesThrough() const { return step_ == 1 && position_ == static_cast<std::int64_t>(position_); }

// Counts up to the far end of the kernel around the last frame, so `frames` must be at least 1. At
// position 2048 with 2048 frames in the row, 100 frames at a step of 2 and a reach of 64 need 2311
// - 2048 = 263 more. The cap may make the caller ask again.
std::size_t Resampler::Wanted(std::size_t frames) const {
    const std::size_t needed = static_cast<std::size_t>(position_ + (frames - 1) * step_) + Reach() + 1;
    return std::min(needed - std::min(needed, size_), kMaxBlockFrames);
}

double Resampler::Held() const { return std::max(0.0, size_ - position_); }

void Resampler::Push(const float* samples, std::size_t frames) {
    const bool full = size_ + frames + kMaxReach > kRowFrames;
    // Moves the rows only when they would overflow. The widest reach is kept before the position,
    // not the present one, so that SetStep may widen the kernel later. A long step can leave the
    // position past the end, hence the min.
    const std::size_t dropped = full ? std::min(static_cast<std::size_t>(position_), size_) - kMaxReach : 0;
    for (std::size_t channel = 0; channel < channels_; ++channel) {
        float* row = &input_[channel * kRowFrames];
        if (dropped > 0) std::copy(row + dropped, row + size_, row);
        for (std::size_t i = 0; i < frames; ++i) row[size_ - dropped + i] = samples[i * channels_ + channel];
    }
    size_ = size_ - dropped + frames;
    position_ -= dropped;
}

std::size_t Resampler::Pull(float* samples, std::size_t frames, bool last) {
    const bool passing = PassesThrough();
    const std::size_t reach = Reach();
    if (last) {
        for (std::size_t channel = 0; channel < channels_; ++channel) {
            // This silence is not counted in `size_`, so a later Push overwrites it.
            std::fill_n(&input_[channel * kRowFrames + size_], reach, 0.0f);
        }
    }
    // Before the end, a frame is made only if its whole window is there, so fewer than `frames`
    // may come out.
    const auto limit = static_cast<double>(last ? size_ : size_ - reach);
    std::size_t made = 0;
    for (; made < frames && position_ < limit; ++made, position_ += step_, samples += channels_) {
        if (!passing) {
            Interpolate(samples);
            continue;
        }
        const float* column = &input_[static_cast<std::int64_t>(position_)];
        for (std::size_t channel = 0; channel < channels_; ++channel) samples[channel] = column[channel * kRowFrames];
    }
    return made;
}

void Resampler::Interpolate(float* frame) {
    const std::size_t taps = 2 * reach_;
    const auto whole = static_cast<std::int64_t>(position_);
    // Position 100.3 with 256 phases gives 76.8: row 76, blended with 0.8 of row 77.
    const double phase = (position_ - static_cast<double>(whole)) * static_cast<double>(phases_);
    const auto row = static_cast<std::int64_t>(phase);
    const __m128 weight = _mm_set1_ps(static_cast<float>(phase - static_cast<double>(row)));
    const float* before = &kernels_[row * taps];
    float* kernel = kernel_.data();
    for (std::size_t i = 0; i < taps; i += kLanes) {
        const __m128 from = _mm_loadu_ps(before + i);
        _mm_storeu_ps(kernel + i, from + weight * (_mm_loadu_ps(before + taps + i) - from));
    }
    for (std::size_t channel = 0; channel < channels_; ++channel) {
        // The window starts so that tap `reach_` - 1 falls on the whole frame, as BuildKernels
        // assumes: with a reach of 32, position 100.3 uses frames 69 to 132.
        frame[channel] = DotProduct(kernel, &input_[channel * kRowFrames + whole + 1 - reach_], taps);
    }
}

}  // namespace sound
