#pragma once

#include <span>
#include <vector>

namespace speedy {

// Changes pitch and speed together, by band-limited interpolation. It stands in for sonic's own pitch change, which in
// version 0.2.0 garbles everything but mono and can end the process when the pitch changes in mid-stream.
class Resampler {
public:
    static constexpr float kMinStep = 0.25f;
    static constexpr float kMaxStep = 4;

    explicit Resampler(int channels);

    // Input frames for each output frame. At 1 the samples pass unchanged.
    void SetStep(float step);
    // Both append to `output`.
    void Process(std::span<const float> input, std::vector<float>& output);
    void Flush(std::vector<float>& output);

private:
    void Interpolate(std::vector<float>& output);

    const int channels_;
    float step_ = 1;
    std::vector<float> input_;
    double position_;  // of the next output frame within input_
    std::vector<float> weights_;
};

}  // namespace speedy
