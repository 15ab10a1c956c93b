#include "platform/speedy/pacer.h"

#include <algorithm>
#include <cmath>

namespace speedy {
namespace {

// The splicer works some 25 ms behind the slice just measured. Letting the tension fall slowly therefore protects both
// sides of a transition.
constexpr float kTensionFall = 0.1f;  // for each slice
constexpr int kMeanSlices = 4 * kSlicesPerSecond;

// The speed's excess over 1 is multiplied by e^(kContrast * the tension's shortfall + drift / kFeedbackSeconds).
constexpr float kContrast = 1.8f;
constexpr double kFeedbackSeconds = 2;
constexpr float kLeastShare = 0.35f;
constexpr float kGreatestShare = 4;

}  // namespace

float Pacer::NextSpeed(std::span<const float> slice, float speed, float strength) {
    tension_ = std::max(meter_.Measure(slice), tension_ - kTensionFall);
    slices_in_mean_ = std::min(slices_in_mean_ + 1, kMeanSlices);
    mean_tension_ += (tension_ - mean_tension_) / slices_in_mean_;

    const auto feedback = static_cast<float>(drift_ / kFeedbackSeconds);
    const float share = std::exp(strength * kContrast * (mean_tension_ - tension_) + feedback);
    return 1 + (speed - 1) * std::clamp(share, kLeastShare, kGreatestShare);
}

void Pacer::CountOutput(double frames, float speed) {
    drift_ += (frames * speed / SliceFrames() - 1) / kSlicesPerSecond;
    drift_ = std::clamp(drift_, -kFeedbackSeconds, kFeedbackSeconds);
}

}  // namespace speedy
