#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/sound/channels/dsp_chain.h"
#include "platform/sound/channels/feed.h"
#include "platform/sound/channels/stream_events.h"

namespace sound {

// What a channel is, for all its life.
struct ChannelIdentity {
    SoundHandle handle = 0;
    Format format;
    std::uint32_t flags = 0;
    std::shared_ptr<StreamEvents> events;
    SoundHandle owned_source = 0;  // freed with the channel
};

// A feed with its DSPs: what decoding and playable channels have in common. Any thread may call. Positions and
// lengths are in source frames.
class Channel {
public:
    Channel(ChannelIdentity identity, std::unique_ptr<Feed> feed);
    virtual ~Channel() = default;

    const ChannelIdentity& Identity() const { return identity_; }
    std::size_t FrameBytes() const { return identity_.format.channels * sizeof(float); }

    // These never wait for a decoder.
    std::optional<std::int64_t> Length() const;
    virtual std::uint32_t Activity() const = 0;
    virtual double Position() const = 0;
    virtual std::optional<float> Attribute(std::uint32_t attribute) const;
    virtual bool SetAttribute(std::uint32_t attribute, float value);
    virtual std::shared_ptr<DspChain> ChainFor(int /*priority*/) const { return chain_; }

    // These wait for the block in progress.
    bool Seek(std::int64_t frame);
    // The result of `use`, which has the feed to itself; false once the channel is closed.
    bool WithFeed(const std::function<bool(Feed&)>& use);
    // Releases the feed. Nothing calls the player on the channel's behalf afterwards.
    virtual void Close();

protected:
    // The next frames, at most kMaxBlockFrames, through the DSPs.
    Piece Process(Feed& feed, float* samples, std::size_t frames);
    // Called before any more is read.
    virtual void OnSeeked(std::int64_t frame) = 0;

private:
    const ChannelIdentity identity_;
    const std::shared_ptr<DspChain> chain_;

    FairLock reading_;               // held while the feed is read or moved
    mutable std::mutex feed_mutex_;  // held only for a moment
    std::shared_ptr<Feed> feed_;     // written under both, so read under either
};

}  // namespace sound
