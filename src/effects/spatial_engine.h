#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "effects/spatial_layout.h"
#include "effects/spatial_library.h"
#include "effects/stereo.h"

enum class SpatialMode { kBinaural, kSurround };

// Places the stereo signal around a listener with headphones, 128 frames late.
class SpatialAudioEngine {
public:
    // For the UI thread. Each waits for a block in progress.

    // Loads the renderer when it is first needed, and sets it up for a new stream.
    bool InitSpatialAudio(int rate);
    // Why the last initialisation failed, in UTF-8.
    const std::string& ErrorText() const { return error_text_; }
    // When the new mode cannot be set up, the sound passes unchanged until the next initialisation.
    void SetSpatialAudioMode(SpatialMode mode);

    // For the DSP, which holds Lock() meanwhile.

    std::mutex& Lock() { return lock_; }
    bool IsInitialised() const { return initialised_; }
    // Interleaved stereo, in place; `blend` goes from 0 (dry) to 1.
    void ProcessSpatialAudio(std::span<float> samples, float blend);
    // After a crash in the renderer: the next initialisation starts afresh. Returns how far the processing had got.
    int Abandon();

private:
    static constexpr int kFrameSize = 128;
    using Frame = std::array<float, kFrameSize>;

    // The numbers are spoken after a crash.
    enum Stage { kFill = 120, kDeinterleave = 130, kSurround = 150, kBinaural = 160, kDone = 170 };

    template <typename Object>
    using Owned = std::unique_ptr<Object, void (*)(Object*)>;

    bool CreateObjects();
    bool CreateEffects();
    bool WarmUp();
    bool Fail(std::string errorText);
    void Release();

    void RenderBinauralStereo();
    void RenderVirtualSurround();
    void RenderSpeakers(std::span<const VirtualSpeaker> speakers);
    void ApplyEffect(binaural::Effect* effect, binaural::Vector direction);

    std::string error_text_;

    // Everything below is guarded by this.
    std::mutex lock_;
    bool initialised_ = false;
    SpatialMode mode_ = SpatialMode::kBinaural;
    int stage_ = 0;

    const SpatialLibrary* library_ = nullptr;
    binaural::AudioSettings audio_{.frame_size = kFrameSize};
    Owned<binaural::Context> context_{nullptr, nullptr};
    Owned<binaural::Hrtf> hrtf_{nullptr, nullptr};
    std::vector<Owned<binaural::Effect>> effects_;  // one per speaker of the mode

    // While one frame is collected in input_, the one before it is played from output_.
    std::array<Frame, kSides> input_{};
    std::array<Frame, kSides> output_{};
    int position_ = 0;
    Frame speaker_{};
    std::array<Frame, kSides> ears_{};
};

SpatialAudioEngine& GetSpatialAudioEngine();
