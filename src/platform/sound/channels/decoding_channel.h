#pragma once

#include <atomic>

#include "platform/sound/channels/channel.h"

namespace sound {

// A channel that is read instead of played.
class DecodingChannel : public Channel {
public:
    using Channel::Channel;

    std::uint32_t Activity() const override { return ended_ ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING; }
    double Position() const override { return position_; }

    // For the player: as many of the frames as there are at hand. What is read counts as heard.
    std::size_t Read(float* samples, std::size_t frames);
    // For a tempo stream, which sees to the tags and the end when they are heard.
    Piece ReadAhead(float* samples, std::size_t frames);

private:
    void OnSeeked(std::int64_t frame) override;

    std::atomic<double> position_ = 0;
    std::atomic<bool> ended_ = false;
};

}  // namespace sound
