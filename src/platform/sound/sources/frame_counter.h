#pragma once

#include <atomic>
#include <chrono>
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
    // For the thread that reads the frames, as it reads on. A count that a failed read stopped, as on a share that
    // drops, goes on from there again, and less often each time, so that a part that cannot be read is not read for
    // ever. Until the count has got to the end of the file, the rest of the length is estimated.
    void ReadOn() noexcept;

private:
    using Clock = std::chrono::steady_clock;
    class ArrivedBytes;

    void Count(std::int64_t start, std::int64_t end);
    bool HasArrived() const { return file_.Arrived() == file_.Size(); }

    ByteInput& file_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    FrameIndex index_;
    bool stopping_ = false;

    // The count's, handed to the reading thread by `cut_short_`.
    int failed_counts_ = 0;
    Clock::time_point retry_at_;
    std::atomic<bool> cut_short_ = false;

    std::thread thread_;
};

}  // namespace sound
