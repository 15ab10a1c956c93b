#pragma once

#include <chrono>
#include <cstdint>

#ifdef _WIN32
#include <atomic>
#else
#include <condition_variable>
#include <mutex>
#endif

namespace sound {

// Wakes one waiting thread. On Windows it waits on an address, not a kernel object: under Wine every wait for a kernel
// object, and every setting of one that a thread waits for, goes through Wine's server, which now and then stops
// answering for tens of milliseconds (while it saves the registry). The sound must not stop with it.
class WakeSignal {
public:
    static constexpr std::chrono::milliseconds kForever = std::chrono::milliseconds::max();

    // Any thread. Does not wait.
    void Raise();
    // For the one thread that waits: true when raised since the last call. Waits at most `limit` for that, and may
    // return sooner.
    bool Await(std::chrono::milliseconds limit);

private:
#ifdef _WIN32
    static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
    std::atomic<std::uint32_t> raised_ = 0;
#else
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint32_t raised_ = 0;
#endif
    std::uint32_t seen_ = 0;  // the waiting thread's own
};

}  // namespace sound
