#pragma once

#include <span>
#include <vector>

#include "effects/kit_processor.h"
#include "platform/stretch/stretch.h"

// Made for music: stretches and transposes the spectrum.
class SignalsmithProcessor final : public KitProcessor {
public:
    SignalsmithProcessor() : KitProcessor(SignalsmithStreamProc) {}
    ~SignalsmithProcessor() override { ReleaseStream(); }

    int GetAlgorithm() const override { return kSignalsmithAlgorithm; }

private:
    static std::uint32_t SignalsmithStreamProc(SoundHandle, void* buffer, std::uint32_t length, void* user) {
        return FillStream(buffer, length, user);
    }

    // One array of samples for each channel, as the kit wants them.
    class ChannelBuffers {
    public:
        // Makes them silent.
        float* const* Resize(int channels, int frames);

    private:
        std::vector<float> samples_;
        std::vector<float*> pointers_;
    };

    bool ConfigureKit() override;
    void RestartKit() override;
    void ApplySpeedAndPitch() override;
    bool ProcessNextBlock() override;

    int OutputFramesFor(int inputFrames) const;
    // Silence makes `block` up to `inputFrames`. The result is interleaved like it, and valid until the next call.
    std::span<const float> Stretch(std::span<const float> block, int inputFrames, int outputFrames);

    stretch::Stretcher kit_;
    ChannelBuffers inputs_;
    ChannelBuffers outputs_;
    std::vector<float> stretched_;
};
