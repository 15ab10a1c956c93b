#include "platform/sound/sources/frame_counter.h"

#include <chrono>
#include <new>
#include <system_error>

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
        const std::size_t read = counter_.file_.ReadAt(offset, bytes);
        if (read == 0 && offset < Size().value_or(0)) failed_ = true;
        return read;
    }
    std::optional<std::int64_t> Size() const override { return counter_.file_.Size(); }

    // Whether a read has given nothing before the end of the file.
    bool HasFailed() const { return failed_; }

private:
    FrameCounter& counter_;
    bool failed_ = false;
};

FrameCounter::FrameCounter(ByteInput& file, FrameIndex index)
    : file_(file), index_(std::move(index)), thread_(&FrameCounter::Count, this, index_.CountedEnd(), index_.End()) {}

FrameCounter::~FrameCounter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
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
        } else if (!arrived.HasFailed()) {
            index_.Finish();
        } else if (!stopping_) {
            retry_at_ = Clock::now() + RetryAfter(++failed_counts_);
            cut_short_.store(true, std::memory_order_release);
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
        changed_.wait_for(lock, kLongestWait, [&] { return index_.Covers(time) || index_.IsRegular() || cut_short_; });
    }
    return index_.Locate(time);
}

void FrameCounter::ReadOn() noexcept {
    if (!cut_short_.load(std::memory_order_acquire) || Clock::now() < retry_at_) return;
    if (thread_.joinable()) thread_.join();
    cut_short_.store(false, std::memory_order_relaxed);
    // Nothing else changes the index while no count runs.
    try {
        thread_ = std::thread(&FrameCounter::Count, this, index_.CountedEnd(), index_.End());
    } catch (const std::system_error&) {
        cut_short_.store(true, std::memory_order_relaxed);
    }
}

}  // namespace sound
