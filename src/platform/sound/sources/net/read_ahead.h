#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "platform/sound/source.h"
#include "platform/sound/sources/open.h"

namespace sound {

// The decoded samples between the network and the player, and the rule for when there are enough to go on with.
// Its owner does the locking.
class ReadAhead {
public:
    using Clock = std::chrono::steady_clock;

    ReadAhead(Format format, const NetworkConfig& config);

    bool IsFull() const { return frames_ >= capacity_; }
    bool IsReady() const { return ended_ || frames_ >= needed_; }
    bool HasEnded() const { return ended_; }

    void Push(std::vector<float> samples, std::optional<Tags> newTags);
    void End() { ended_ = true; }
    // Starts afresh, after a seek.
    void Clear();
    ReadResult Read(float* samples, std::size_t frames, Clock::time_point now);

private:
    struct Block {
        std::vector<float> samples;
        std::optional<Tags> new_tags;
    };

    Format format_;
    // In frames.
    std::size_t capacity_;
    std::size_t after_underrun_;
    std::size_t at_start_;
    std::size_t needed_;  // before any are handed out; 0 while playing
    std::size_t frames_ = 0;

    std::deque<Block> blocks_;
    std::size_t taken_ = 0;  // samples of the first block
    std::optional<Tags> skipped_tags_;
    bool ended_ = false;
    Clock::time_point heard_until_;  // when the frames handed out will have been played
};

}  // namespace sound
