/*
 * Filters a voice's blocks in place with a state-variable low pass whose integrators follow the
 * trapezoidal rule. Tune turns cutoff and resonance into coefficients, and Process applies them
 * sample by sample, carrying two states from block to block so that the sound joins without a
 * step. Tune has to come before the first Process, since the gain starts at 0.
 */
#include "platform/sound/midi/low_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/midi/generators.h"

namespace sound::midi {

void LowPass::Tune(float cutoff, float resonance, int rate) {
    cutoff = std::clamp(cutoff, 1500.0f, 13500.0f);
    // The stored cutoff starts at -1 and the clamp gives at least 1500, so the first call gets
    // past this. Later ones compare with the cutoff last applied, so a slow drift still takes
    // effect once it adds up to a cent.
    if (std::abs(cutoff - cutoff_) < 1 && resonance == resonance_) return;
    cutoff_ = cutoff;
    resonance_ = resonance;

    // The tangent below grows without bound towards half a cycle per frame, so 0.45 keeps it
    // finite at low rates.
    const float cyclesPerFrame = std::min(CentsToHertz(cutoff) / static_cast<float>(rate), 0.45f);
    const float damping = std::numbers::sqrt2_v<float> * AttenuationToGain(resonance);
    frequency_ = std::tan(std::numbers::pi_v<float> * cyclesPerFrame);
    feedback_ = 1 / (1 + frequency_ * (frequency_ + damping));
    // Fonts expect the pass band to sink by half of what the peak rises.
    gain_ = AttenuationToGain(resonance / 2);
}

void LowPass::Process(MonoBlock& block) {
    const float fromBand = feedback_, fromInput = feedback_ * frequency_, frequency = frequency_, gain = gain_;
    float bandState = band_state_, lowState = low_state_;
    for (float& sample : block) {
        const float band = fromBand * bandState + fromInput * (sample - lowState);
        const float low = lowState + frequency * band;
        bandState = 2 * band - bandState;
        lowState = 2 * low - lowState;
        sample = low * gain;
    }
    // Silence would otherwise decay into denormals, which are slow.
    const bool silent = std::abs(bandState) + std::abs(lowState) < 1e-12f;
    band_state_ = silent ? 0 : bandState;
    low_state_ = silent ? 0 : lowState;
}

}  // namespace sound::midi
