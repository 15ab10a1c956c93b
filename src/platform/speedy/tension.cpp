#include "platform/speedy/tension.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <numeric>

namespace speedy {
namespace {

constexpr double kLowestHz = 150;
constexpr double kHighestHz = 8000;
// Like the ear's, the bands are about equally wide below this frequency and widen in proportion above it.
constexpr double kKneeHz = 1000;

constexpr float kSilence = 1e-10f;
constexpr float kSpeechEnergyDecay = 0.995f;  // for each slice: about 2 dB a second
// Against the recent loud sounds.
constexpr float kPauseDb = -42;
constexpr float kSoundDb = -28;
// The mean change of the bands within two slices.
constexpr float kSteadyDb = 1.5f;
constexpr float kTransitionDb = 6;
constexpr float kSteadyTension = 0.4f;

float Decibels(float energyRatio) { return 10 * std::log10(energyRatio); }

// 0 up to `low`, 1 from `high`.
float Ramp(float value, float low, float high) { return std::clamp((value - low) / (high - low), 0.0f, 1.0f); }

}  // namespace

TensionMeter::TensionMeter(int sampleRate, int channels)
    : channels_(channels),
      slice_frames_(sampleRate / kSlicesPerSecond),
      window_(2 * slice_frames_),
      mono_(window_.size()),
      signal_(kiss_fft_next_fast_size(2 * slice_frames_)),
      spectrum_(signal_.size()),
      fft_(kiss_fft_alloc(static_cast<int>(signal_.size()), 0, nullptr, nullptr), std::free) {
    if (!fft_) throw std::bad_alloc();
    for (std::size_t i = 0; i < window_.size(); ++i) {
        const double sine = std::sin(std::numbers::pi * (i + 0.5) / window_.size());
        window_[i] = static_cast<float>(sine * sine / slice_frames_);
    }
    const double highest = std::min(kHighestHz, sampleRate / 2.0);
    for (int edge = 0; edge <= kBands; ++edge) {
        const double hz = (kLowestHz + kKneeHz) *
                          std::pow((highest + kKneeHz) / (kLowestHz + kKneeHz), static_cast<double>(edge) / kBands);
        band_edges_[edge] = static_cast<int>((hz - kKneeHz) * signal_.size() / sampleRate);
    }
}

float TensionMeter::Measure(std::span<const float> slice) {
    const Bands bands = MeasureBands(slice);
    const float energy = std::accumulate(bands.begin(), bands.end(), kSilence);
    speech_energy_ = std::max({energy, speech_energy_ * kSpeechEnergyDecay, kSilence * 1e4f});
    const float presence = Ramp(Decibels(energy / speech_energy_), kPauseDb, kSoundDb);
    const float transition = Ramp(Change(bands, energy), kSteadyDb, kTransitionDb);
    earlier_ = {earlier_[1], bands};
    return presence * std::lerp(kSteadyTension, 1.0f, transition);
}

TensionMeter::Bands TensionMeter::MeasureBands(std::span<const float> slice) {
    std::shift_left(mono_.begin(), mono_.end(), slice_frames_);
    for (int i = 0; i < slice_frames_; ++i) {
        const auto frame = slice.subspan(i * channels_, channels_);
        // The limit keeps one wild sample from making all that follows look like a pause.
        mono_[slice_frames_ + i] = std::clamp(std::accumulate(frame.begin(), frame.end(), 0.0f) / channels_, -1.f, 1.f);
    }
    for (std::size_t i = 0; i < mono_.size(); ++i) signal_[i].r = mono_[i] * window_[i];
    kiss_fft(fft_.get(), signal_.data(), spectrum_.data());

    Bands bands{};
    for (int band = 0; band < kBands; ++band) {
        for (int bin = band_edges_[band]; bin < band_edges_[band + 1]; ++bin) {
            bands[band] += spectrum_[bin].r * spectrum_[bin].r + spectrum_[bin].i * spectrum_[bin].i;
        }
        bands[band] *= 1.0f + band;  // lets the weak, high consonants count beside the vowels
    }
    return bands;
}

float TensionMeter::Change(const Bands& bands, float energy) const {
    // What happens far below the slice's own energy is masked.
    const float floor = energy * 1e-3f;
    float sum = 0;
    for (int band = 0; band < kBands; ++band) {
        sum += std::abs(Decibels((bands[band] + floor) / (earlier_[0][band] + floor)));
    }
    return sum / kBands;
}

}  // namespace speedy
