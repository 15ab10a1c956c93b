/*
 * Chooses the measurement for a direction and converts its taps to the playing rate. The
 * constructor works out the weights once for the rate and the volume, and GetResponse applies them
 * to whichever measurement and ear is asked for.
 */
#include "platform/binaural/hrtf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace binaural {
namespace {

constexpr double kSincLobes = 16;

// The centre would be 0/0, whose limit is 1. The window falls to 0 at 16 lobes, so cutting the
// sinc off there makes no jump.
double WindowedSinc(double x) {
    if (std::abs(x) < 1e-9) return 1;
    const double angle = std::numbers::pi * x;
    return std::sin(angle) / angle * (0.5 + 0.5 * std::cos(angle / kSincLobes));
}

}  // namespace

// Between vectors of length 1 the dot product is the cosine of their angle, so the largest is the
// nearest. The result refers into the table itself, which lets callers compare addresses.
const Measurement& FindNearestMeasurement(Vector direction) {
    return *std::ranges::max_element(kKemarMeasurements, {}, [direction](const Measurement& measurement) {
        const Vector& measured = measurement.direction;
        return measured.x * direction.x + measured.y * direction.y + measured.z * direction.z;
    });
}

Hrtf::Hrtf(int rate, float volume) {
    // Measured taps per new tap. At 48000 Hz it is 0.91875, which makes 279 taps of 256. At 22050
    // Hz it is 2, so the cutoff halves to keep out aliasing and the reach doubles to 32.
    const double step = static_cast<double>(kKemarRate) / rate;
    const double cutoff = std::min(1.0, 1 / step);
    const double reach = kSincLobes / cutoff;
    // More taps add up to more, so the step keeps the filter's gain the same at every rate.
    const double gain = volume * kKemarScale * cutoff * step;
    for (int i = 0; i * step < kKemarTaps; ++i) {
        const double center = i * step;
        Tap tap{std::max(0, static_cast<int>(std::ceil(center - reach))), {}};
        for (int source = tap.first; source < kKemarTaps && source < center + reach; ++source) {
            tap.weights.push_back(static_cast<float>(gain * WindowedSinc((source - center) * cutoff)));
        }
        taps_.push_back(std::move(tap));
    }
}

void Hrtf::GetResponse(const Measurement& measurement, int ear, std::span<float> response) const {
    std::ranges::transform(taps_, response.begin(), [&](const Tap& tap) {
        return std::inner_product(tap.weights.begin(), tap.weights.end(), measurement.taps[ear] + tap.first, 0.0f);
    });
}

}  // namespace binaural
