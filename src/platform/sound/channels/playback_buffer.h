#pragma once

#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "platform/sound/channels/feed.h"
#include "platform/sound/sound.h"

namespace sound {

// The frames of a playable channel between the update thread and the listener's ear, and its transport state.
//
//     collected <= heard <= taken <= written
//
// The update thread writes; the device thread takes, and says when what it took has been heard; the update thread
// then collects that for the syncs and the encoders. No call holds the lock for longer than a short copy.
class PlaybackBuffer {
public:
    struct Block {
        Piece piece;
        std::vector<float> samples;
    };

    // What was heard since the last collection, in order.
    struct Heard {
        struct Slice {
            std::shared_ptr<const Block> block;
            std::span<const float> samples;
            std::shared_ptr<const Tags> new_tags;
        };
        std::vector<Slice> slices;
        bool end = false;
    };

    struct Taken {
        std::size_t frames = 0;
        bool last = false;      // the stream has no more
        std::uint64_t run = 0;  // changes wherever the sound breaks off: at a pause, a seek, an underrun
    };

    explicit PlaybackBuffer(int channels) : channels_(channels) {}

    // It is filled up to `fullFrames`, and starts to play, or plays on after an underrun, at `readyFrames`.
    void SetSize(std::size_t fullFrames, std::size_t readyFrames);
    // BASS_ACTIVE_STOPPED, _PLAYING or _PAUSED. What the device has taken will still be heard, and counts as heard.
    void SetState(std::uint32_t state);
    // Drops what has not been taken; the next frame written is the one at `position`.
    Heard Restart(double position);

    std::uint32_t Activity() const;
    // It is playing and has frames, or its end, for the device.
    bool IsFlowing() const;
    bool HasPlayedOut() const;
    double Position() const;
    std::size_t UnheardFrames() const;

    // For the update thread.
    bool WantsFrames() const;
    void Write(Block block);
    Heard Collect();

    // For the device thread; they do not allocate.
    Taken Take(float* samples, std::size_t frames);
    // All that was taken has been heard but `pendingFrames`. True when that calls for a collection at once.
    bool MarkHeard(std::size_t pendingFrames);

private:
    template <typename Visit>
    void VisitRange(std::uint64_t from, std::uint64_t to, Visit visit) const;
    Heard CollectLocked();
    void BreakOff();

    const std::size_t channels_;

    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<const Block>> blocks_;
    std::uint64_t first_ = 0;  // where the first block starts
    std::uint64_t collected_ = 0;
    std::uint64_t heard_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t written_ = 0;
    double written_position_ = 0;
    std::size_t full_frames_ = 0;
    std::size_t ready_frames_ = 0;
    std::uint32_t state_ = BASS_ACTIVE_STOPPED;
    std::uint64_t run_ = 0;
    bool ready_ = false;
    bool stalled_ = false;
    bool ended_ = false;  // the last frame has been written
    bool played_out_ = false;
    bool end_to_collect_ = false;
};

}  // namespace sound
