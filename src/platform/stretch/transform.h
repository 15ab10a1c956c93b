#pragma once

#include <memory>
#include <vector>

#include "platform/stretch/spectrum.h"

struct kiss_fftr_state;

namespace stretch {

// The windowed Fourier transform of a block and its inverse. Phases refer to the middle of the block.
class Transform {
public:
    explicit Transform(int blockFrames);

    int Frames() const { return static_cast<int>(window_.size()); }
    int Bins() const { return static_cast<int>(signal_.size()) / 2 + 1; }
    void Analyse(const float* block, Spectrum& spectrum);
    // Adds the spectrum's sound to `block`, each frame multiplied by its `gains` if there are any. Divided by the sum
    // of AddWeights, overlapping blocks give the input back.
    void AddSynthesis(const Spectrum& spectrum, float* block, const float* gains = nullptr);
    // `gains`, if there are any, tell how much of each frame the block stands for.
    void AddWeights(float* block, const float* gains = nullptr) const;
    // What AddWeights adds to frame `i`, but for its gain.
    float Weight(int i) const { return window_[i] * window_[i]; }

private:
    using Plan = std::unique_ptr<kiss_fftr_state, void (*)(void*)>;
    Plan MakePlan(bool inverse) const;

    std::vector<float> window_;
    std::vector<float> signal_;
    Plan forward_;
    Plan inverse_;
};

}  // namespace stretch
