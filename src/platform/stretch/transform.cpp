#include "platform/stretch/transform.h"

#include <kiss_fftr.h>

#include <bit>
#include <new>

namespace stretch {
namespace {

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
    // Blackman's window: its side lobes are too low to pass for partials.
    for (int i = 0; i < blockFrames; ++i) {
        const double angle = 2 * std::numbers::pi * (i - blockFrames / 2) / (blockFrames + 2);
        window_[i] = static_cast<float>(0.42 + 0.5 * std::cos(angle) + 0.08 * std::cos(2 * angle));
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

void Transform::AddSynthesis(const Spectrum& spectrum, float* block) {
    kiss_fftri(inverse_.get(), reinterpret_cast<const kiss_fft_cpx*>(spectrum.data()), signal_.data());
    const std::size_t middle = window_.size() / 2;
    const float* firstHalf = &signal_[signal_.size() - middle];
    for (std::size_t i = 0; i < middle; ++i) block[i] += firstHalf[i] * window_[i];
    for (std::size_t i = middle; i < window_.size(); ++i) block[i] += signal_[i - middle] * window_[i];
}

void Transform::AddWeights(float* block) const {
    const auto gain = static_cast<float>(signal_.size());
    for (std::size_t i = 0; i < window_.size(); ++i) block[i] += gain * window_[i] * window_[i];
}

}  // namespace stretch
