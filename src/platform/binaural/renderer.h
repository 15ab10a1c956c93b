#pragma once

#include <kiss_fftr.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/binaural/hrtf.h"

namespace binaural {

// One source. It convolves by partitioned overlap-save, which adds no delay and keeps only the input as state: when the
// direction changes, the old and the new responses both render that input and are cross-faded.
struct Effect {
public:
    Effect(const Hrtf& hrtf, const AudioSettings& audio);

    void Render(Vector direction, const float* input, std::array<float*, kEars> ears);

private:
    struct FreeTransform {
        void operator()(kiss_fftr_state* transform) const { kiss_fftr_free(transform); }
    };
    using Transform = std::unique_ptr<kiss_fftr_state, FreeTransform>;
    using Spectrum = std::vector<kiss_fft_cpx>;
    using Partitions = std::vector<Spectrum>;
    using Filter = std::array<Partitions, kEars>;

    void TurnTo(Vector direction);
    void LoadFilter(const Measurement& measurement);
    // The frame lies in scratch space, until the next call.
    std::span<const float> Convolve(const Partitions& response);

    const Hrtf& hrtf_;
    std::size_t frame_size_;
    std::size_t fade_length_;
    Transform forward_;
    Transform inverse_;

    std::vector<float> window_;  // the previous and the present frame
    Partitions history_;         // the spectra of such windows, the newest first

    Vector direction_;
    const Measurement* measurement_ = nullptr;
    Filter filter_;
    Filter old_filter_;
    std::size_t fade_left_ = 0;
    bool has_sounded_ = false;

    std::vector<float> response_;
    std::vector<float> samples_;
    Spectrum sum_;
};

}  // namespace binaural
