#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace sound {

// The lock around work that calls out of the layer. Threads get it in the order in which they asked, so a key never
// waits for more than the block in progress, and its holder may take it again, so a callback may call back in.
class FairLock {
public:
    void lock() {
        std::unique_lock guard(mutex_);
        if (holder_ != std::this_thread::get_id()) {
            const std::uint64_t ticket = next_ticket_++;
            turn_.wait(guard, [&] { return serving_ == ticket; });
            holder_ = std::this_thread::get_id();
        }
        ++depth_;
    }

    void unlock() {
        std::lock_guard guard(mutex_);
        if (--depth_ > 0) return;
        holder_ = {};
        if (++serving_ != next_ticket_) turn_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::thread::id holder_;
    int depth_ = 0;
    std::uint64_t next_ticket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace sound
