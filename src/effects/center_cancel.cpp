/*
 * Weakens what the left and right channels share, by working on their spectra in overlapping
 * frames. ProcessCenterCancel collects samples per side; once a frame is full,
 * CancelCenterSpectral transforms both sides, treats each pair of bins and adds the result to the
 * output rings, from which the samples are read back. An amount of zero or less bypasses all this
 * and only scales the stereo width.
 */
#include "effects/center_cancel.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "effects/fft.h"
#include "effects/parameters.h"

namespace {

using Bin = std::complex<float>;

constexpr float kSilence = 1e-10f;
constexpr float kOverlapGain = 0.5f;

// std::abs guards against an overflow that cannot happen here, at many times the cost.
float Magnitude(Bin bin) { return std::sqrt(bin.real() * bin.real() + bin.imag() * bin.imag()); }

Bin Phasor(Bin bin) {
    const float magnitude = Magnitude(bin);
    // A silent bin has no direction; 1 avoids a division by zero.
    return magnitude > 0 ? bin / magnitude : 1;
}

// The more centred a bin is, and the more its sides are in phase, the more of its middle goes.
void CancelBin(Bin& left, Bin& right, float amount) {
    const Bin mid = (left + right) * 0.5f;
    const Bin side = (left - right) * 0.5f;
    const float total = Magnitude(mid) + Magnitude(side);
    if (total < kSilence) return;
    const float centered = Magnitude(mid) / (total + kSilence);
    const float inPhase = (Phasor(left) * std::conj(Phasor(right))).real() * 0.5f + 0.5f;
    // Equal sides lose everything at amount 1, as both measures are 1. Opposite sides have no
    // middle and stay as they are. With left 1 and right 0 the gain is 1 - (0.3 + 0.35) = 0.35.
    const float gain = std::max(0.0f, 1 - (inPhase * 0.3f + centered * 0.7f) * amount);
    left = gain * mid + side;
    right = gain * mid - side;
}

}  // namespace

CenterCanceller::CenterCanceller() {
    for (int i = 0; i < kFrameSize; ++i) {
        window_[i] = static_cast<float>(0.5 * (1 - std::cos(2 * std::numbers::pi * i / (kFrameSize - 1))));
    }
}

void CenterCanceller::PrepareCenterCanceller() {
    for (Side& side : sides_) side.output.fill(0);
    // The read position may stay, since the ring is all zeros, and old input is overwritten before
    // the next frame is full.
    fill_count_ = 0;
}

void CenterCanceller::ProcessCenterCancel(std::span<float> samples, float amount) {
    if (amount <= 0) {
        // What is left in the rings would be heard when the amount turns positive again, however much later.
        if (fill_count_ > 0) PrepareCenterCanceller();
        ScaleStereoWidth(samples, 1 + amount);
        return;
    }
    for (std::size_t i = 0; i < samples.size(); i += kSides) {
        for (int s = 0; s < kSides; ++s) sides_[s].input[fill_count_] = samples[i + s];
        if (++fill_count_ == kFrameSize) {
            CancelCenterSpectral(amount);
            for (Side& side : sides_) std::shift_left(side.input.begin(), side.input.end(), kHop);
            // The last 3072 samples stay, so after the first frame another is due every 1024
            // samples, and four overlap.
            fill_count_ -= kHop;
        }
        // Emptying the slot matters, because later frames add to it instead of overwriting it.
        for (int s = 0; s < kSides; ++s) samples[i + s] = std::exchange(sides_[s].output[read_position_], 0.0f);
        read_position_ = (read_position_ + 1) % kFrameSize;
    }
}

void CenterCanceller::CancelCenterSpectral(float amount) {
    for (Side& side : sides_) {
        for (int i = 0; i < kFrameSize; ++i) side.spectrum[i] = side.input[i] * window_[i];
        ComputeFft(side.spectrum.data(), kFrameSize, false);
    }
    for (int i = 0; i <= kFrameSize / 2; ++i) CancelBin(sides_[0].spectrum[i], sides_[1].spectrum[i], amount);
    for (Side& side : sides_) {
        // The spectrum of a real signal is mirrored. Only bins 0 to 2048 were treated, so the
        // upper half is rebuilt from them, or the result would not be real.
        for (int i = 1; i < kFrameSize / 2; ++i) side.spectrum[kFrameSize - i] = std::conj(side.spectrum[i]);
        ComputeFft(side.spectrum.data(), kFrameSize, true);
        for (int i = 0; i < kFrameSize; ++i) {
            side.output[(read_position_ + i) % kFrameSize] += side.spectrum[i].real() * window_[i] * kOverlapGain;
        }
    }
}

CenterCanceller& GetCenterCanceller() {
    static CenterCanceller g_centerCanceller;
    return g_centerCanceller;
}

void InitCenterCanceller() { GetCenterCanceller().PrepareCenterCanceller(); }

void CenterCancelDspProc(SoundHandle, SoundHandle channel, void* buffer, std::uint32_t length, void*) {
    GetCenterCanceller().ProcessCenterCancel(TakeStereoBlock(channel, buffer, length),
                                             GetEffectParameterValue(kCenterCancel) / 100);
}
