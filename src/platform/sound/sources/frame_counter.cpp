#include "platform/sound/sources/frame_counter.h"

#include <chrono>
#include <new>

namespace sound {

using namespace std::chrono_literals;

// Reads behind the download, so that counting never draws it away from what is being heard.
class FrameCounter::ArrivedBytes : public ByteInput {
public:
    explicit ArrivedBytes(FrameCounter& counter) : counter_(counter) {}

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override {
        std::unique_lock lock(counter_.mutex_);
        counter_.changed_.notify_all();
        while (!counter_.stopping_ && offset >= counter_.file_.Arrived()) counter_.changed_.wait_for(lock, 100ms);
        if (counter_.stopping_) return 0;
        lock.unlock();
        return counter_.file_.ReadAt(offset, bytes);
    }
    std::optional<std::int64_t> Size() const override { return counter_.file_.Size(); }

private:
    FrameCounter& counter_;
};

FrameCounter::FrameCounter(ByteInput& file, FrameIndex index)
    : file_(file), index_(std::move(index)), thread_(&FrameCounter::Count, this, index_.CountedEnd(), index_.End()) {}

FrameCounter::~FrameCounter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FrameCounter::Count(std::int64_t start, std::int64_t end) try {
    constexpr std::size_t kReadBytes = 256 * 1024;
    ArrivedBytes arrived(*this);
    InputSlice frames(arrived, 0, end);
    FrameScanner scanner(frames, start, kReadBytes);
    scanner.MoveTo(start, true);
    for (bool more = true; more;) {
        const auto frame = scanner.Next();
        more = frame.has_value();
        const std::lock_guard lock(mutex_);
        if (frame) {
            index_.Add(frame->header, frame->offset);
        } else {
            index_.Finish();
        }
    }
    changed_.notify_all();
} catch (const std::bad_alloc&) {
    // The index goes on estimating what has not been counted.
}

Ticks FrameCounter::Duration() const {
    const std::lock_guard lock(mutex_);
    return index_.Duration();
}

FrameIndex::Point FrameCounter::Locate(Ticks time) const {
    // Long enough to count ten hours on a hard disk: a resume position must be met, and is asked for at once.
    constexpr auto kLongestWait = 3s;
    std::unique_lock lock(mutex_);
    if (HasArrived()) {
        changed_.wait_for(lock, kLongestWait, [&] { return index_.Covers(time) || index_.IsRegular(); });
    }
    return index_.Locate(time);
}

}  // namespace sound
