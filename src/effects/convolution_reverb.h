#pragma once

#include <mutex>
#include <span>
#include <vector>

#include "effects/convolver.h"
#include "effects/stereo.h"

// Convolves each side with its side of an impulse response, which is used sample for sample and is not normalised.
class ConvolutionReverb {
public:
    // From any file that the sound layer decodes; safe while playing. False when the file cannot be read, is empty or
    // decodes to more than 100 MiB: the previous impulse then stays in use.
    bool LoadImpulseResponse(const wchar_t* path);
    // Forgets the reverberation that is still sounding.
    void PrepareConvolutionReverb();
    // Interleaved stereo, in place. Without an impulse the sound stays as it is.
    void ProcessConvolutionReverb(std::span<float> samples, float mixPercent, float gainDecibels);

private:
    std::mutex lock_;
    std::vector<Convolver> sides_;  // empty, or left and right
};

ConvolutionReverb& GetConvolutionReverb();

DSPPROC ConvolutionDspProc;
