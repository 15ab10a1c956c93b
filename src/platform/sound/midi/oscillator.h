#pragma once

#include <cstdint>

#include "platform/sound/midi/block.h"
#include "platform/sound/midi/font_index.h"
#include "platform/sound/midi/sample_decoder.h"

namespace sound::midi {

enum class Interpolation { kCubic, kSinc };

// Plays a sample, and its loop, at any speed. A speed is in frames of the sample to one frame of output.
class Oscillator {
public:
    // The sample outlives the oscillator.
    Oscillator(const SampleData& sample, const SampleHeader& header, const GeneratorValues& values,
               const RegionRules& rules);

    // Full scale is 1.
    void Render(double speed, Interpolation interpolation, MonoBlock& block);
    void Skip(double sampleFrames);
    // Leaves a loop that is to last only while the key is held.
    void Release();
    bool HasEnded() const { return !looping_ && position_ >= static_cast<double>(end_); }

private:
    template <typename Kernel>
    void RenderWith(const Kernel& kernel, double speed, MonoBlock& block);
    // The frame as it is heard: through the loop, and silence outside the sample.
    std::int16_t FrameAt(std::int64_t index) const;

    const std::int16_t* frames_;
    std::int64_t start_;
    std::int64_t end_;
    std::int64_t loop_start_;
    std::int64_t loop_end_;
    bool looping_;
    bool loop_ends_at_release_;

    double position_;
    bool has_looped_ = false;
};

}  // namespace sound::midi
