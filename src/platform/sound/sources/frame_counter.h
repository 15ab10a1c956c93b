#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sound/sources/bytes/frame_index.h"

namespace sound {

// Fills a FrameIndex on a thread of its own, as fast as the file can be read or arrives. Any thread may ask.
class FrameCounter {
public:
    // Goes on where `index` stands. `file` must outlive the counter.
    FrameCounter(ByteInput& file, FrameIndex index);
    ~FrameCounter();

    Ticks Duration() const;
    // Waits for the count if that can improve on the estimate, but never for the network.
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
