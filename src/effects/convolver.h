#pragma once

#include <array>
#include <complex>
#include <span>
#include <vector>

// Convolves one signal with one impulse response, by uniformly partitioned overlap-add. The result is one partition
// late.
class Convolver {
public:
    static constexpr int kPartitionSize = 1024;

    // `impulse` is not empty.
    explicit Convolver(std::span<const float> impulse);

    float Process(float sample) {
        input_[position_] = sample;
        const float result = output_[position_];
        if (++position_ == kPartitionSize) ConvolvePartition();
        return result;
    }

    void Clear();

private:
    static constexpr int kFftSize = 2 * kPartitionSize;
    // The upper half of a real signal's spectrum mirrors the lower one, and is not kept.
    static constexpr int kBins = kPartitionSize + 1;

    // Nearly all the time goes into multiplying these. With the parts apart and a round length, that is vectorised.
    struct Spectrum {
        static constexpr int kPaddedBins = (kBins + 7) / 8 * 8;
        alignas(16) std::array<float, kPaddedBins> real{};
        alignas(16) std::array<float, kPaddedBins> imag{};
    };

    void Transform(std::span<const float> samples, Spectrum& spectrum);
    void ConvolvePartition();

    std::vector<Spectrum> impulse_;
    std::vector<Spectrum> history_;  // a ring of the input's spectra
    std::size_t history_index_ = 0;
    std::array<float, kPartitionSize> input_{};
    std::array<float, kFftSize> output_{};  // the half being played, then the tail for the next one
    int position_ = 0;
    std::array<std::complex<float>, kFftSize> fft_buffer_;
};
