#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sound/sources/bytes/audio_frames.h"

namespace sound {

// Where in a run of frames each moment lies: exactly as far as the frames have been added, by estimate beyond.
// Time 0 is the start of the first frame.
class FrameIndex {
public:
    struct Point {
        Ticks time;
        std::int64_t offset;
        bool exact;  // else `offset` lies a little before the frame that is thought to start at `time`
    };

    // The frames lie from `start` up to `end`.
    FrameIndex(const FrameHeader& first, std::int64_t start, std::int64_t end, std::optional<StreamSummary> summary);

    void Add(const FrameHeader& header, std::int64_t offset);
    void Finish() { finished_ = true; }

    // What is left to be added.
    std::int64_t CountedEnd() const { return counted_end_; }
    std::int64_t End() const { return end_; }
    bool Covers(Ticks time) const { return finished_ || time < counted_; }
    // Whether the encoder's summary fits the file.
    bool IsSummarised() const { return summary_.has_value(); }
    bool IsVariable() const { return variable_; }
    // Whether the estimates can be trusted to the frame.
    bool IsRegular() const;
    Ticks Duration() const;
    float Kbps() const;
    // A point at or before `time`.
    Point Locate(Ticks time) const;

private:
    double BytesPerTick() const;
    double EstimateOffset(Ticks time) const;

    FrameHeader first_;
    std::int64_t start_;
    std::int64_t end_;
    std::optional<StreamSummary> summary_;  // only one that fits the file
    bool variable_;

    std::vector<Point> points_;
    Ticks counted_ = 0;
    std::int64_t counted_bytes_ = 0;
    std::int64_t counted_end_;
    bool finished_ = false;
};

}  // namespace sound
