/*
 * Reads a feed, runs the result through the DSPs and keeps other threads off the feed meanwhile.
 * Reads and seeks go through WithFeed, which holds reading_ for the whole block, while Length and
 * the attributes take only feed_mutex_ and so are quick. Process takes no lock of its own and
 * counts on being called inside WithFeed. Close swaps the feed out under both locks, after which
 * every use of it finds null and fails.
 */
#include "platform/sound/channels/channel.h"

#include <exception>

#include "platform/sound/channels/samples.h"

namespace sound {

Channel::Channel(ChannelIdentity identity, std::unique_ptr<Feed> feed)
    : identity_(std::move(identity)),
      chain_(std::make_shared<DspChain>(identity_.handle, identity_.format.channels)),
      feed_(std::move(feed)) {}

std::optional<std::int64_t> Channel::Length() const {
    std::lock_guard guard(feed_mutex_);
    return feed_ ? feed_->Length() : std::nullopt;
}

std::optional<float> Channel::Attribute(std::uint32_t attribute) const {
    if (attribute == BASS_ATTRIB_FREQ) return static_cast<float>(identity_.format.rate);
    std::lock_guard guard(feed_mutex_);
    return feed_ ? feed_->Attribute(attribute) : std::nullopt;
}

bool Channel::SetAttribute(std::uint32_t attribute, float value) {
    std::lock_guard guard(feed_mutex_);
    return feed_ && feed_->SetAttribute(attribute, value);
}

bool Channel::Seek(std::int64_t frame) {
    return WithFeed([&](Feed& feed) {
        // An unknown length counts as 0, so such a feed can at most be sent back to frame 0. The
        // frame just past the last one is allowed.
        if (frame > feed.Length().value_or(0) || !feed.Seek(frame)) return false;
        // Still under reading_, so no block can be read between the move and these resets.
        chain_->Reset();
        OnSeeked(frame);
        return true;
    });
}

bool Channel::WithFeed(const std::function<bool(Feed&)>& use) {
    std::lock_guard guard(reading_);
    const std::shared_ptr<Feed> feed = feed_;  // a callback may free its own channel
    return feed && use(*feed);
}

void Channel::Close() {
    identity_.events->RemoveSyncs(identity_.handle);
    // Declared outside the block, so that the feed is not destroyed under the two locks.
    std::shared_ptr<Feed> released;
    {
        std::lock_guard reading(reading_);
        std::lock_guard guard(feed_mutex_);
        released.swap(feed_);
    }
    chain_->Close();
}

Piece Channel::Process(Feed& feed, float* samples, std::size_t frames) {
    const DenormalsFlushed flushed;
    Piece piece;
    try {
        piece = feed.Read(samples, std::min(frames, kMaxBlockFrames));
    } catch (const std::exception&) {
        // A decoder that runs out of memory ends its stream, not the program.
        return {.state = ReadState::kEnded, .position = Position()};
    }
    chain_->Process(samples, piece.frames);
    return piece;
}

}  // namespace sound
