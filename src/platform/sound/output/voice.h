#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/sound/channels/dsp_chain.h"
#include "platform/sound/channels/playback_buffer.h"
#include "platform/sound/output/output.h"
#include "platform/sound/output/resampler.h"

namespace sound {

// The way of one playable channel from its buffer to the device: the last DSPs, the rate, the volume, the speakers.
//
// The finished sound runs through a delay of a few milliseconds. Wherever it breaks off, what is still in the delay is
// faded out, so that no pause, seek or underrun clicks and no DSP is needed for that once the channel has gone.
class Voice {
public:
    Voice(Format format, std::shared_ptr<PlaybackBuffer> buffer, std::shared_ptr<DspChain> chain);

    // For any thread.
    float Frequency() const { return frequency_; }
    void SetFrequency(float frequency) { frequency_ = frequency; }
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }
    // The channel has been freed.
    void Retire() { retired_ = true; }
    bool IsRetired() const { return retired_; }

    // For the device thread: adds to the block without allocating. False when it has nothing left to be heard.
    bool Render(const DeviceBlock& block);

private:
    void Configure(DeviceFormat device);
    std::size_t Produce(std::size_t frames);
    void BreakOff(std::size_t made);
    void ApplyGain(float* samples, std::size_t frames);
    void MixInto(float* out, std::size_t frames) const;

    const std::size_t channels_;
    const std::shared_ptr<PlaybackBuffer> buffer_;
    const std::shared_ptr<DspChain> chain_;
    std::atomic<float> frequency_;
    std::atomic<float> volume_ = 1;
    std::atomic<bool> retired_ = false;

    // The device thread's own.
    DeviceFormat device_;
    SpeakerMatrix matrix_{};
    Resampler resampler_;
    std::vector<float> input_;
    std::vector<float> line_;  // fade_frames_ frames of delay, then the frames being made
    std::size_t fade_frames_ = 0;
    std::uint64_t run_ = 0;
    std::size_t silent_frames_;  // since the last frame that was made
    bool starting_ = true;       // no frame has been made, and nothing has broken off
    float gain_ = 0;
    float gain_target_ = 0;
    float gain_step_ = 0;
    std::size_t gain_steps_left_ = 0;
};

}  // namespace sound
