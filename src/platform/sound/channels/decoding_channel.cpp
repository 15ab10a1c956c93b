/*
 * Lets a caller pull a channel's blocks directly, and tracks the position and the end. Read
 * repeats ReadAhead until it has enough frames or the feed starves or ends, reporting tags and the
 * end as it goes. ReadAhead reports neither, so its caller has to.
 */
#include "platform/sound/channels/decoding_channel.h"

namespace sound {

std::size_t DecodingChannel::Read(float* samples, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames && !ended_) {
        const Piece piece = ReadAhead(samples + done * Identity().format.channels, frames - done);
        done += piece.frames;
        if (piece.new_tags) Identity().events->TagsHeard(piece.new_tags);
        if (piece.state == ReadState::kEnded) Identity().events->EndHeard();
        if (piece.state != ReadState::kMore) break;
    }
    return done;
}

Piece DecodingChannel::ReadAhead(float* samples, std::size_t frames) {
    // This default is what the caller gets once the channel is closed: no frames, and the end.
    Piece piece{.state = ReadState::kEnded, .position = position_};
    WithFeed([&](Feed& feed) {
        // Position and end are stored while the feed is held, so a seek on another thread cannot
        // be overwritten by the block before it.
        piece = Process(feed, samples, frames);
        position_ = piece.EndPosition();
        ended_ = piece.state == ReadState::kEnded;
        return true;
    });
    return piece;
}

void DecodingChannel::OnSeeked(std::int64_t frame) {
    position_ = static_cast<double>(frame);
    ended_ = false;
}

}  // namespace sound
