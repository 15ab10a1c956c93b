#include "platform/stretch/transform.h"

#include <kiss_fftr.h>

#include <bit>
#include <new>

namespace stretch {
namespace {

// The shape of the window. Lower, and a partial's side lobes are heard as roughness; higher, and the notes of a low
// chord run into each other.
constexpr double kKaiserBeta = 6.5;

// A fast size with room to spare: the padding takes what a stretch pushes out of the block, and makes the spectrum
// smooth enough to be interpolated.
std::size_t TransformSize(int blockFrames) {
    const std::size_t least = std::max(blockFrames * 4 / 3, 8);
    const std::size_t power = std::bit_ceil(least);
    return power / 4 * 3 >= least ? power / 4 * 3 : power;
}

}  // namespace

Transform::Transform(int blockFrames)
    : window_(blockFrames), signal_(TransformSize(blockFrames)), forward_(MakePlan(false)), inverse_(MakePlan(true)) {
    const double peak = std::cyl_bessel_i(0.0, kKaiserBeta) - 1;
    for (int i = 0; i < blockFrames; ++i) {
        const double x = 2.0 * (i - blockFrames / 2) / (blockFrames + 2);
        window_[i] = static_cast<float>((std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1 - x * x)) - 1) / peak);
    }
}

Transform::Plan Transform::MakePlan(bool inverse) const {
    Plan plan(kiss_fftr_alloc(static_cast<int>(signal_.size()), inverse, nullptr, nullptr), std::free);
    if (!plan) throw std::bad_alloc();
    return plan;
}

void Transform::Analyse(const float* block, Spectrum& spectrum) {
    const std::size_t middle = window_.size() / 2;
    float* firstHalf = &signal_[signal_.size() - middle];
    std::ranges::fill(signal_, 0.0f);
    for (std::size_t i = 0; i < middle; ++i) firstHalf[i] = block[i] * window_[i];
    for (std::size_t i = middle; i < window_.size(); ++i) signal_[i - middle] = block[i] * window_[i];
    kiss_fftr(forward_.get(), signal_.data(), reinterpret_cast<kiss_fft_cpx*>(spectrum.data()));
}

void Transform::AddSynthesis(const Spectrum& spectrum, float* block, const float* gains) {
    kiss_fftri(inverse_.get(), reinterpret_cast<const kiss_fft_cpx*>(spectrum.data()), signal_.data());
    const std::size_t middle = window_.size() / 2;
    const float* firstHalf = &signal_[signal_.size() - middle];
    const auto gain = [&](std::size_t i) { return gains ? window_[i] * gains[i] : window_[i]; };
    for (std::size_t i = 0; i < middle; ++i) block[i] += firstHalf[i] * gain(i);
    for (std::size_t i = middle; i < window_.size(); ++i) block[i] += signal_[i - middle] * gain(i);
}

void Transform::AddWeights(float* block, const float* gains) const {
    const auto gain = static_cast<float>(signal_.size());
    for (std::size_t i = 0; i < window_.size(); ++i)
        block[i] += gain * window_[i] * window_[i] * (gains ? gains[i] : 1);
}

}  // namespace stretch
