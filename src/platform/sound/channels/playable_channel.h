#pragma once

#include <atomic>
#include <span>

#include "platform/sound/channels/channel.h"
#include "platform/sound/channels/playback_buffer.h"
#include "platform/sound/channels/updater.h"
#include "platform/sound/output/voice.h"

namespace sound {

// Gets a copy of what is heard of a channel, as it is before the last DSPs, the rate and the volume.
class RecordingTap {
public:
    virtual ~RecordingTap() = default;

    // Must not wait.
    virtual void Write(std::span<const float> samples) = 0;
    virtual void OnChannelFreed() = 0;
};

// A channel that is heard. The update thread fills its playback buffer, and its voice plays that on the device.
class PlayableChannel : public Channel, public Updater::Client, public std::enable_shared_from_this<PlayableChannel> {
public:
    PlayableChannel(ChannelIdentity identity, std::unique_ptr<Feed> feed);

    std::uint32_t Activity() const override;
    double Position() const override { return buffer_->Position(); }
    std::optional<float> Attribute(std::uint32_t attribute) const override;
    bool SetAttribute(std::uint32_t attribute, float value) override;
    std::shared_ptr<DspChain> ChainFor(int priority) const override;
    void Close() override;

    // False when it should start again from the beginning and cannot.
    bool Play(bool restart);
    // BASS_ACTIVE_PAUSED or BASS_ACTIVE_STOPPED; either way it keeps its place.
    void Halt(std::uint32_t state);
    std::size_t UnheardFrames() const { return buffer_->UnheardFrames(); }

    // A tap gets exactly the frames that are heard between these two calls. False once the channel is closed.
    bool AddTap(std::shared_ptr<RecordingTap> tap);
    void RemoveTap(const RecordingTap* tap);

private:
    Updater::Delay Update() override;
    void OnSeeked(std::int64_t frame) override;
    bool FillBlock();
    void SizeBuffer();
    void Deliver(const PlaybackBuffer::Heard& heard);

    const std::shared_ptr<PlaybackBuffer> buffer_;
    const std::shared_ptr<DspChain> last_chain_;
    const std::shared_ptr<Voice> voice_;
    std::atomic<float> buffer_seconds_;
    std::atomic<bool> started_ = false;

    std::mutex delivering_;  // keeps what is collected in order
    std::vector<std::shared_ptr<RecordingTap>> taps_;
    bool closed_ = false;
};

}  // namespace sound
