/*
 * Holds written blocks in a queue and moves four frame counters over it: Write advances written_,
 * Take advances taken_, MarkHeard advances heard_ and Collect advances collected_. The counters
 * number frames on one line that never runs backwards, not even across a Restart. A block stays
 * queued until collected_ has passed its last frame, so whatever a later step needs can still be
 * found by number through VisitRange. Public calls take mutex_, and the private helpers rely on it
 * being held.
 */
#include "platform/sound/channels/playback_buffer.h"

#include <algorithm>
#include <utility>

namespace sound {

// Calls visit(block, first frame in it, samples) for each block's share of the frames from `from` up to `to`.
template <typename Visit>
void PlaybackBuffer::VisitRange(std::uint64_t from, std::uint64_t to, Visit visit) const {
    std::uint64_t start = first_;
    for (auto block = blocks_.begin(); block != blocks_.end() && from < to; ++block) {
        const std::uint64_t end = start + (*block)->piece.frames;
        if (from < end) {
            // `from` must not lie before first_, or this unsigned subtraction would wrap. With
            // blocks of 100 and 50 frames and first_ at 1000, the range 1080 to 1120 is visited as
            // 20 frames at offset 80 and then 20 at offset 0.
            const std::size_t offset = from - start;
            const std::size_t frames = std::min(to, end) - from;
            visit(*block, offset, std::span((*block)->samples).subspan(offset * channels_, frames * channels_));
            from += frames;
        }
        start = end;
    }
}

void PlaybackBuffer::SetSize(std::size_t fullFrames, std::size_t readyFrames) {
    std::lock_guard guard(mutex_);
    full_frames_ = std::max(fullFrames, readyFrames);
    ready_frames_ = readyFrames;
}

void PlaybackBuffer::SetState(std::uint32_t state) {
    std::lock_guard guard(mutex_);
    // Has to look at the old state, so it comes before the assignment.
    if (state_ == BASS_ACTIVE_PLAYING && state != BASS_ACTIVE_PLAYING) BreakOff();
    state_ = state;
}

PlaybackBuffer::Heard PlaybackBuffer::Restart(double position) {
    // Declared before the guard, so the dropped blocks are freed after the mutex is released.
    std::deque<std::shared_ptr<const Block>> dropped;
    std::lock_guard guard(mutex_);
    // Must precede the collection, which then includes the frames that the device has taken, and
    // the swap, which removes the blocks they are read from.
    BreakOff();
    Heard heard = CollectLocked();
    dropped.swap(blocks_);
    first_ = written_ = taken_;
    written_position_ = position;
    ready_ = stalled_ = ended_ = played_out_ = false;
    return heard;
}

void PlaybackBuffer::BreakOff() {
    heard_ = taken_;
    ++run_;
}

std::uint32_t PlaybackBuffer::Activity() const {
    std::lock_guard guard(mutex_);
    return state_ == BASS_ACTIVE_PLAYING && stalled_ ? BASS_ACTIVE_STALLED : state_;
}

bool PlaybackBuffer::IsFlowing() const {
    std::lock_guard guard(mutex_);
    return state_ == BASS_ACTIVE_PLAYING && ready_;
}

bool PlaybackBuffer::HasPlayedOut() const {
    std::lock_guard guard(mutex_);
    return played_out_;
}

double PlaybackBuffer::Position() const {
    std::lock_guard guard(mutex_);
    // Holds when no block contains the frame at heard_: all that was written has been heard, or
    // nothing has been written since a Restart.
    double position = written_position_;
    VisitRange(heard_, heard_ + 1,
               [&](const auto& block, std::size_t offset, auto) { position = block->piece.PositionAt(offset); });
    return position;
}

std::size_t PlaybackBuffer::UnheardFrames() const {
    std::lock_guard guard(mutex_);
    return written_ - heard_;
}

bool PlaybackBuffer::WantsFrames() const {
    std::lock_guard guard(mutex_);
    // Until it is ready it asks for more whatever the full size; after that only while less than
    // full_frames_ waits to be taken.
    return state_ == BASS_ACTIVE_PLAYING && !ended_ && (!ready_ || written_ - taken_ < full_frames_);
}

void PlaybackBuffer::Write(Block block) {
    auto shared = std::make_shared<const Block>(std::move(block));
    const Piece& piece = shared->piece;
    std::lock_guard guard(mutex_);
    // An empty piece still brings its state, the end or a starved source, but queues no block.
    if (piece.frames > 0) {
        blocks_.push_back(shared);
        written_ += piece.frames;
        written_position_ = piece.EndPosition();
    }
    ended_ = piece.state == ReadState::kEnded;
    // Once set, this lasts until an underrun or a Restart. The end sets it too, so a stream of 300
    // frames plays even when ready_frames_ is 1000.
    ready_ = ready_ || ended_ || written_ - taken_ >= ready_frames_;
    stalled_ = !ready_ && (stalled_ || piece.state == ReadState::kStarved);
}

PlaybackBuffer::Heard PlaybackBuffer::Collect() {
    std::lock_guard guard(mutex_);
    return CollectLocked();
}

PlaybackBuffer::Heard PlaybackBuffer::CollectLocked() {
    Heard heard;
    VisitRange(collected_, heard_, [&](const auto& block, std::size_t offset, auto samples) {
        // Tags go only with the slice that holds the block's first frame, so a block heard in
        // several slices announces them once.
        heard.slices.push_back({block, samples, offset == 0 ? block->piece.new_tags : nullptr});
    });
    heard.end = std::exchange(end_to_collect_, false);
    collected_ = heard_;
    // A block that has been collected in part stays: one of 100 frames at 1000 is kept while
    // collected_ is 1060.
    while (!blocks_.empty() && first_ + blocks_.front()->piece.frames <= collected_) {
        first_ += blocks_.front()->piece.frames;
        blocks_.pop_front();
    }
    return heard;
}

PlaybackBuffer::Taken PlaybackBuffer::Take(float* samples, std::size_t frames) {
    std::lock_guard guard(mutex_);
    if (state_ != BASS_ACTIVE_PLAYING || !ready_) return {.run = run_};
    // Getting fewer frames than asked for is no underrun; finding none is. Clearing ready_ makes
    // playback wait until ready_frames_ have gathered again.
    if (frames > 0 && taken_ == written_ && !ended_) {
        ready_ = false;
        stalled_ = true;
        return {.run = ++run_};
    }
    frames = std::min<std::size_t>(frames, written_ - taken_);
    VisitRange(taken_, taken_ + frames,
               [&](const auto&, std::size_t, auto share) { samples = std::ranges::copy(share, samples).out; });
    taken_ += frames;
    return {frames, ended_ && taken_ == written_, run_};
}

bool PlaybackBuffer::MarkHeard(std::size_t pendingFrames) {
    std::lock_guard guard(mutex_);
    bool newTags = false;
    // The cap keeps heard_ from moving back. With taken_ at 5000 and heard_ at 4000, 300 pending
    // frames give 4700, while 1500 leave it at 4000.
    const std::uint64_t heard = taken_ - std::min<std::uint64_t>(pendingFrames, taken_ - heard_);
    VisitRange(heard_, heard, [&](const auto& block, std::size_t offset, auto) {
        newTags = newTags || (offset == 0 && block->piece.new_tags);
    });
    heard_ = heard;
    if (state_ != BASS_ACTIVE_PLAYING || !ended_ || heard_ < written_) return newTags;
    // Stopping here makes the state test above fail on the next call, so the end is flagged once.
    state_ = BASS_ACTIVE_STOPPED;
    played_out_ = end_to_collect_ = true;
    return true;
}

}  // namespace sound
