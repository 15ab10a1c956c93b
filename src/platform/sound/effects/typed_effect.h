#pragma once

#include <span>

#include "platform/sound/effect_parameters.h"
#include "platform/sound/effects/effect.h"
#include "platform/sound/effects/glide.h"
#include "platform/sound/effects/levels.h"

namespace sound {

// False for NaN.
constexpr bool InRange(float value, float lowest, float highest) { return value >= lowest && value <= highest; }

inline float MeanOf(std::span<const float> frame) {
    float sum = 0;
    for (const float sample : frame) sum += sample;
    return sum / static_cast<float>(frame.size());
}

// Makes an Effect of a `Processor`, which has:
//   Parameters                      its record
//   Processor(Format)
//   static bool Accepts(record)
//   Configure(record, glideFrames)  moves to the record's values within that many frames
//   ProcessFrame(span)              in place, one sample per channel
//   Reset()
template <typename Processor>
class TypedEffect final : public Effect {
public:
    using Parameters = typename Processor::Parameters;

    explicit TypedEffect(Format format) : format_(format), processor_(format) { processor_.Configure(Parameters{}, 0); }

    bool SetParameters(const void* parameters) override {
        const auto& record = *static_cast<const Parameters*>(parameters);
        if (!Processor::Accepts(record)) return false;
        processor_.Configure(record, running_ ? GlideFrames(format_.rate) : 0);
        configured_ = true;
        return true;
    }

    void Process(float* samples, std::size_t frames) override {
        running_ = true;
        if (!configured_) return;
        const auto channels = static_cast<std::size_t>(format_.channels);
        RemoveWildSamples(samples, frames * channels);
        for (std::size_t i = 0; i < frames; ++i) processor_.ProcessFrame({samples + i * channels, channels});
    }

    void Reset() override { processor_.Reset(); }

private:
    Format format_;
    Processor processor_;
    bool configured_ = false;
    bool running_ = false;  // before the first block there is nothing to glide from
};

}  // namespace sound
