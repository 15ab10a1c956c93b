#pragma once

#include <deque>
#include <span>
#include <vector>

#include "platform/sound/channels/decoding_channel.h"

namespace sound {

// The frames of a decoding channel around the point that a tempo stream has reached, so that it can take them up
// again from anywhere near that point. Frames are numbered as in the source.
class SourceWindow {
public:
    explicit SourceWindow(std::shared_ptr<DecodingChannel> source);

    // Forgets everything, and goes on from where the source stands now.
    void Reset();
    std::int64_t End() const { return start_ + static_cast<std::int64_t>(samples_.size() / channels_); }
    bool SourceEnded() const { return ended_; }

    // Up to `frames` frames from `frame` on, read from the source if need be. Empty at its end and while it starves.
    std::span<const float> From(std::int64_t frame, std::size_t frames);
    // The frame within `reach` of `around` from which the source sounds most like `pattern`.
    std::int64_t BestMatch(std::span<const float> pattern, std::int64_t around, std::int64_t reach) const;
    // The latest tags that hold at `frame`, unless they have been handed out before.
    std::shared_ptr<const Tags> TakeTags(std::int64_t frame);
    void ForgetBefore(std::int64_t frame);

private:
    bool ReadMore();

    const std::shared_ptr<DecodingChannel> source_;
    const std::size_t channels_;
    std::vector<float> samples_;
    std::int64_t start_ = 0;
    bool ended_ = false;
    std::deque<std::pair<std::int64_t, std::shared_ptr<const Tags>>> tags_;
};

}  // namespace sound
