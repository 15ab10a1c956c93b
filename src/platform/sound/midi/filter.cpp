#include "platform/sound/midi/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/midi/generators.h"

namespace sound::midi {
namespace {

constexpr float kLowestCutoff = 1500, kHighestCutoff = 13500;  // cents: some 20 Hz and 20 kHz

}  // namespace

void Filter::Tune(float cutoff, float resonance, int rate) {
    cutoff = std::clamp(cutoff, kLowestCutoff, kHighestCutoff);
    if (std::abs(cutoff - cutoff_) < 1 && resonance == resonance_) return;
    cutoff_ = cutoff;
    resonance_ = resonance;
    // A low pass at the top of the range, or a high pass at the bottom, is no filter at all.
    open_ = kind_ == FilterKind::kHighPass ? cutoff <= kLowestCutoff && resonance == 0 : false;

    const float cyclesPerFrame = std::min(CentsToHertz(cutoff) / static_cast<float>(rate), 0.45f);
    if (kind_ == FilterKind::kOnePoleLowPass) {
        frequency_ = 1 - std::exp(-2 * std::numbers::pi_v<float> * cyclesPerFrame);
        return;
    }
    damping_ = std::numbers::sqrt2_v<float> * AttenuationToGain(resonance);
    frequency_ = std::tan(std::numbers::pi_v<float> * cyclesPerFrame);
    feedback_ = 1 / (1 + frequency_ * (frequency_ + damping_));
    // Fonts expect the pass band to sink by half of what the peak rises.
    gain_ = AttenuationToGain(resonance / 2);
}

void Filter::Process(MonoBlock& block) {
    if (open_) return;
    float bandState = band_state_, lowState = low_state_;
    if (kind_ == FilterKind::kOnePoleLowPass) {
        for (float& sample : block) sample = lowState += frequency_ * (sample - lowState);
    } else {
        const float fromBand = feedback_, fromInput = feedback_ * frequency_, frequency = frequency_, gain = gain_;
        const bool high = kind_ == FilterKind::kHighPass;
        const float damping = damping_;
        for (float& sample : block) {
            const float band = fromBand * bandState + fromInput * (sample - lowState);
            const float low = lowState + frequency * band;
            bandState = 2 * band - bandState;
            lowState = 2 * low - lowState;
            sample = (high ? sample - damping * band - low : low) * gain;
        }
    }
    // Silence would otherwise decay into denormals, which are slow.
    const bool silent = std::abs(bandState) + std::abs(lowState) < 1e-12f;
    band_state_ = silent ? 0 : bandState;
    low_state_ = silent ? 0 : lowState;
}

}  // namespace sound::midi
