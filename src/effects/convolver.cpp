/*
 * Replaces a long convolution in time by products of spectra. The constructor transforms the
 * impulse piece by piece; Process gathers input until a partition is full, and ConvolvePartition
 * then computes the next partition of output from the present and past input spectra.
 */
#include "effects/convolver.h"

#include <algorithm>

#include "effects/fft.h"

// The count is rounded up: 2500 samples make 3 partitions, the last with 452 samples and zeros
// after them. The history needs as many entries, since the impulse reaches that far back.
Convolver::Convolver(std::span<const float> impulse)
    : impulse_((impulse.size() + kPartitionSize - 1) / kPartitionSize), history_(impulse_.size()) {
    for (Spectrum& partition : impulse_) {
        const std::size_t length = std::min<std::size_t>(impulse.size(), kPartitionSize);
        Transform(impulse.first(length), partition);
        impulse = impulse.subspan(length);
    }
}

void Convolver::Clear() {
    // The ring's index can stay where it is, because all entries are now alike.
    std::ranges::fill(history_, Spectrum{});
    output_.fill(0);
    position_ = 0;
}

void Convolver::Transform(std::span<const float> samples, Spectrum& spectrum) {
    // The zeros in the second half make room for the tail: 1024 samples convolved with 1024 give
    // 2047, which would otherwise wrap onto the start.
    fft_buffer_.fill(0);
    std::ranges::copy(samples, fft_buffer_.begin());
    ComputeFft(fft_buffer_.data(), kFftSize, false);
    for (int bin = 0; bin < kBins; ++bin) {
        spectrum.real[bin] = fft_buffer_[bin].real();
        spectrum.imag[bin] = fft_buffer_[bin].imag();
    }
}

void Convolver::ConvolvePartition() {
    const std::size_t count = impulse_.size();
    Transform(input_, history_[history_index_]);

    Spectrum sum;
    for (std::size_t age = 0; age < count; ++age) {
        // Adding `count` first keeps the unsigned index from going below zero: with 3 entries, the
        // newest at 0, age 1 is entry 2.
        const Spectrum& x = history_[(history_index_ + count - age) % count];
        const Spectrum& h = impulse_[age];
        for (int bin = 0; bin < Spectrum::kPaddedBins; ++bin) {
            sum.real[bin] += x.real[bin] * h.real[bin] - x.imag[bin] * h.imag[bin];
            sum.imag[bin] += x.real[bin] * h.imag[bin] + x.imag[bin] * h.real[bin];
        }
    }

    for (int bin = 0; bin < kBins; ++bin) fft_buffer_[bin] = {sum.real[bin], sum.imag[bin]};
    // Restores the mirrored half that a real result needs: bin 1025 is the conjugate of bin 1023.
    for (int bin = kBins; bin < kFftSize; ++bin) fft_buffer_[bin] = std::conj(fft_buffer_[kFftSize - bin]);
    ComputeFft(fft_buffer_.data(), kFftSize, true);
    for (int i = 0; i < kPartitionSize; ++i) {
        // The old tail has to be added before the next statement overwrites it.
        output_[i] = output_[kPartitionSize + i] + fft_buffer_[i].real();
        output_[kPartitionSize + i] = fft_buffer_[kPartitionSize + i].real();
    }
    history_index_ = (history_index_ + 1) % count;
    position_ = 0;
}
