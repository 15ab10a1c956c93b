// Spectra and the arithmetic on them. Phases are counted in turns: 1 is 360 degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace stretch {

using Complex = std::complex<float>;
using Spectrum = std::vector<Complex>;
using Spectra = std::vector<Spectrum>;  // one for each channel

// The library's floor, atan2, sin and cos would take longer than the transforms, so the next three replace them. They
// are exact to a few millionths of a turn.

// The same angle between -0.5 and 0.5.
inline float Wrap(float turns) { return turns - static_cast<int>(turns + std::copysign(0.5f, turns)); }

inline float Phase(Complex value) {
    const float x = std::abs(value.real());
    const float y = std::abs(value.imag());
    const float t = std::min(x, y) / std::max({x, y, 1e-30f});
    const float s = t * t;
    // Abramowitz and Stegun 4.4.49.
    const float radians = t * (0.9998660f + s * (-0.3302995f + s * (0.1801410f + s * (-0.0851330f + s * 0.0208351f))));
    const float octant = radians * (std::numbers::inv_pi_v<float> / 2);
    const float quadrant = 0.125f - std::copysign(0.125f - octant, x - y);
    return std::copysign(0.25f - std::copysign(0.25f - quadrant, value.real()), value.imag());
}

// `turns` lies between -0.5 and 0.5.
inline Complex Phasor(float turns) {
    // The series of half the angle, which is then doubled.
    const float x = turns * std::numbers::pi_v<float>;
    const float s = x * x;
    const float sine = x * (1 + s * (-1.f / 6 + s * (1.f / 120 + s * (-1.f / 5040 + s * (1.f / 362880)))));
    const float cosine = 1 + s * (-1.f / 2 + s * (1.f / 24 + s * (-1.f / 720 + s * (1.f / 40320))));
    return {cosine * cosine - sine * sine, 2 * sine * cosine};
}

// By how much bin `toBin` of `to` leads bin `fromBin` of `from`. Each channel has a say by its strength there.
inline float PhaseStep(const Spectra& from, int fromBin, const Spectra& to, int toBin) {
    Complex sum;
    for (std::size_t channel = 0; channel < from.size(); ++channel) {
        sum += to[channel][toBin] * std::conj(from[channel][fromBin]);
    }
    return Phase(sum);
}

// What is known of one block of input.
struct Analysis {
    Spectra now;
    Spectra earlier;            // of the block that lies `hop` frames before it in the input
    std::vector<float> energy;  // of `now`, over all channels
    int hop = 0;                // output frames since the block before
    float speed = 1;

    int Bins() const { return static_cast<int>(energy.size()); }
    // How far a partial turns during the hop for each bin of its frequency.
    float TurnsPerBin() const { return static_cast<float>(hop) / (2 * (Bins() - 1)); }
};

// How far the partial at `bin` turned during the hop, unwrapped: its frequency to a small fraction of a bin, in turns.
inline float TrueTurns(const Analysis& analysis, int bin) {
    const float turned = PhaseStep(analysis.earlier, bin, analysis.now, bin);
    const float expected = bin * analysis.TurnsPerBin();
    return expected + Wrap(turned - Wrap(expected));
}

}  // namespace stretch
