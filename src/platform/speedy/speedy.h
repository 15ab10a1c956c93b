// The Speedy kit: changes the speed and the pitch of a stream, and can speed speech up unevenly, as a fast talker does.
//
// Samples are interleaved floats and counts are frames. A stream is used by one thread at a time.
#pragma once

#include <vector>

#include "platform/speedy/pacer.h"
#include "platform/speedy/resampler.h"
#include "platform/speedy/splicer.h"

namespace speedy {

class Stream {
public:
    static bool Accepts(int sampleRate, int channels);
    // Only for a format that it accepts.
    Stream(int sampleRate, int channels);

    // 0, the initial value, shortens everything alike. At 1 pauses and steady sounds shrink most and transitions least,
    // while the speed holds on average. Speeds near or below normal are always even.
    void EnableNonlinearSpeedup(float factor);
    // Both are factors, 1 for no change. A value that is not a positive number is ignored.
    void SetSpeed(float speed);
    void SetPitch(float pitch);

    void Write(const float* samples, int frames);
    // Returns the frames delivered, 0 when none are ready.
    int Read(float* samples, int maxFrames);
    // Makes everything that was written ready to be read.
    void Flush();
    // How far the end of the ready output lags behind the input, to within about 15 ms.
    int HeldFrames() const;

private:
    void Change(float& setting, float value);
    void StretchSlice();
    void ReleaseSplicer();

    const int channels_;
    float speed_ = 1;
    float pitch_ = 1;
    float nonlinear_ = 0;
    Pacer pacer_;
    Splicer splicer_;
    Resampler resampler_;
    std::vector<float> slice_;    // input short of a whole slice
    std::vector<float> spliced_;  // on its way from the splicer to the resampler
    std::vector<float> output_;
};

}  // namespace speedy
