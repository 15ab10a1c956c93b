#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sound/sources/bytes/frame_index.h"

namespace sound {

// Fills a FrameIndex on a thread of its own, as fast as the file can be read or arrives. Any thread may ask.
class FrameCounter {
public:
    // The frames lie from `start` up to `end` of `file`, which must outlive the counter.
    FrameCounter(ByteInput& file, std::int64_t start, std::int64_t end, FrameIndex index);
    ~FrameCounter();

    Ticks Duration() const;
    // Both give the count a moment, if it can improve on the estimate.
    std::pair<float, bool> KbpsAndVariable() const;
    FrameIndex::Point Locate(Ticks time) const;

private:
    class ArrivedBytes;

    void Count(std::int64_t start, std::int64_t end);
    bool HasArrived() const { return file_.Arrived() == file_.Size(); }

    ByteInput& file_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    FrameIndex index_;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace sound
