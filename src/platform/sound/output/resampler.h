#pragma once

#include <cstddef>
#include <vector>

namespace sound {

// A windowed-sinc resampler whose ratio may change from one frame to the next without a click, and which allocates
// only when it is made: the two things that the device thread needs and swresample does not offer.
// At a step of 1 the samples pass untouched.
class Resampler {
public:
    explicit Resampler(int channels);

    // Input frames per output frame.
    void SetStep(double step);
    void Reset();

    // How many more input frames it takes to make `frames` frames, as far as one Push can bring them.
    std::size_t Wanted(std::size_t frames) const;
    void Push(const float* samples, std::size_t frames);
    // Returns the frames made. With `last`, silence is taken to follow the input, so that all of it comes out.
    std::size_t Pull(float* samples, std::size_t frames, bool last);
    // The input frames that the output has not reached yet.
    double Held() const;

private:
    void BuildKernels(double stretch);
    bool PassesThrough() const;
    std::size_t Reach() const { return PassesThrough() ? 0 : reach_; }
    void Interpolate(float* frame);

    const std::size_t channels_;
    const std::vector<float>& prototype_;
    double step_ = 1;

    std::vector<float> input_;  // one row per channel
    std::size_t size_ = 0;
    double position_ = 0;

    double stretch_ = 0;          // of the kernels: above 1 they also keep out what the output cannot carry
    std::size_t reach_ = 0;       // input frames on either side of the position
    std::size_t phases_ = 0;      // kernels per input frame
    std::vector<float> kernels_;  // phases_ + 1 rows
    std::vector<float> kernel_;   // the one for the frame being made
};

}  // namespace sound
