#pragma once

#include <memory>
#include <vector>

#include "effects/kit_processor.h"
#include "platform/speedy/speedy.h"

// Made for speech: shortens pauses and vowels more than consonants, unless the settings switch that off.
class SpeedyProcessor final : public KitProcessor {
public:
    SpeedyProcessor() : KitProcessor(SpeedyStreamProc) {}
    ~SpeedyProcessor() override { ReleaseStream(); }

    int GetAlgorithm() const override { return kSpeedyAlgorithm; }

private:
    static std::uint32_t SpeedyStreamProc(SoundHandle, void* buffer, std::uint32_t length, void* user) {
        return FillStream(buffer, length, user);
    }

    bool ConfigureKit() override;
    void RestartKit() override;
    void ApplySpeedAndPitch() override;
    bool ProcessNextBlock() override;

    std::unique_ptr<speedy::Stream> kit_;
    bool nonlinear_ = true;
    std::vector<float> drain_buffer_;
};
