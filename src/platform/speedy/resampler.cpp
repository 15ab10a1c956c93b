/*
 * Computes each output frame as a weighted sum of the input frames around a fractional position,
 * with weights from a precomputed kernel. Process buffers the input, emits output while kReach
 * frames lie ahead of the position, then drops what is spent but keeps kReach frames of history,
 * so that successive blocks join without a seam.
 */
#include "platform/speedy/resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace speedy {
namespace {

constexpr int kLobes = 16;  // on each side of the kernel
constexpr int kPointsPerLobe = 128;
// The share of the narrower band that passes; the rest is the filter's slope.
constexpr float kPassBand = 0.9f;
// No kernel reaches further than this many frames from its centre.
constexpr int kReach = static_cast<int>(kLobes * Resampler::kMaxStep / kPassBand) + 2;

// One half of a sinc under a Blackman window, and zeros after it.
const auto kKernel = [] {
    // The centre is set to 1 because sin(x) / x cannot be computed at 0. KernelAt caps its point
    // at 2048 and also reads the next one, 2049, hence the two extra zeros.
    std::array<float, kLobes * kPointsPerLobe + 2> kernel{1};
    for (int i = 1; i < kLobes * kPointsPerLobe; ++i) {
        const double x = std::numbers::pi * i / kPointsPerLobe;
        const double window = 0.42 + 0.5 * std::cos(x / kLobes) + 0.08 * std::cos(2 * x / kLobes);
        kernel[i] = static_cast<float>(window * std::sin(x) / x);
    }
    return kernel;
}();

float KernelAt(float lobes) {
    const float point = std::min(std::abs(lobes), float{kLobes}) * kPointsPerLobe;
    const int below = static_cast<int>(point);
    return kKernel[below] + (point - below) * (kKernel[below + 1] - kKernel[below]);
}

}  // namespace

// Starts with kReach frames of silence as history, and the position on the first real frame.
Resampler::Resampler(int channels) : channels_(channels), input_(kReach * channels), position_(kReach) {}

void Resampler::SetStep(float step) { step_ = step; }

void Resampler::Process(std::span<const float> input, std::vector<float>& output) {
    input_.insert(input_.end(), input.begin(), input.end());
    const int end = static_cast<int>(input_.size()) / channels_ - kReach;
    if (step_ != 1) {
        for (; position_ < end; position_ += step_) Interpolate(output);
    } else if (position_ < end) {
        output.insert(output.end(), input_.begin() + static_cast<int>(position_) * channels_,
                      input_.begin() + end * channels_);
        position_ = end;
    }
    const int spent = static_cast<int>(position_) - kReach;
    input_.erase(input_.begin(), input_.begin() + spent * channels_);
    position_ -= spent;
}

// The silence gives the last real frames the look-ahead they need to come out.
void Resampler::Flush(std::vector<float>& output) { Process(std::vector<float>(kReach * channels_), output); }

void Resampler::Interpolate(std::vector<float>& output) {
    // A step above 1 narrows the band and widens the kernel: step 4 gives a cutoff of 0.225 and a
    // reach of 72 frames, just within kReach, and step 1 gives 0.9 and 18.
    const float cutoff = kPassBand / std::max(step_, 1.0f);
    const int reach = static_cast<int>(kLobes / cutoff) + 1;
    const int first = static_cast<int>(position_) + 1 - reach;
    const auto offset = static_cast<float>(first - position_);
    weights_.resize(2 * reach);
    for (int i = 0; i < 2 * reach; ++i) weights_[i] = KernelAt((offset + i) * cutoff);

    for (int channel = 0; channel < channels_; ++channel) {
        const float* samples = &input_[first * channels_ + channel];
        float sum = 0;
        for (int i = 0; i < 2 * reach; ++i) sum += weights_[i] * samples[i * channels_];
        // Stretching the kernel by 1 / cutoff raises its sum by as much; this restores the level.
        output.push_back(sum * cutoff);
    }
}

}  // namespace speedy
