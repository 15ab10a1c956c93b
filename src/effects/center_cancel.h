#pragma once

#include <array>
#include <complex>
#include <span>

#include "effects/stereo.h"

// Removes or keeps what both sides have in common. It has no lock: while its DSP is set, only the DSP touches it.
class CenterCanceller {
public:
    CenterCanceller();

    // Forgets the sound that is still on its way through.
    void PrepareCenterCanceller();
    // Interleaved stereo, in place. An `amount` from -1 to 0 narrows towards mono at once; one from 0 to 1 removes the
    // centre and delays the sound by 4095 frames.
    void ProcessCenterCancel(std::span<float> samples, float amount);

private:
    static constexpr int kFrameSize = 4096;
    static constexpr int kHop = kFrameSize / 4;

    struct Side {
        std::array<float, kFrameSize> input;
        std::array<float, kFrameSize> output;  // a ring of overlapping frames, read from read_position_
        std::array<std::complex<float>, kFrameSize> spectrum;
    };

    void CancelCenterSpectral(float amount);

    std::array<float, kFrameSize> window_;
    std::array<Side, kSides> sides_{};
    int fill_count_ = 0;
    int read_position_ = 0;
};

// The one engine, made at its first use and kept to the end.
CenterCanceller& GetCenterCanceller();
// Readies the engine for a stream to come, so that nothing of an earlier one comes out of it.
void InitCenterCanceller();

DSPPROC CenterCancelDspProc;
