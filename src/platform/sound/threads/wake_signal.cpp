/*
 * Counts raises and lets one thread sleep until the count differs from the one it last saw. A
 * raise before the wait is therefore not lost, and several merge into one wake-up.
 */
#include "platform/sound/threads/wake_signal.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#endif

namespace sound {

#ifdef _WIN32

void WakeSignal::Raise() {
    raised_.fetch_add(1);
    WakeByAddressSingle(&raised_);
}

bool WakeSignal::Await(std::chrono::milliseconds limit) {
    std::uint32_t seen = seen_;
    if (raised_ == seen) {
        // Stopping at INFINITE - 1 keeps a long finite limit from becoming an endless wait.
        const auto ms = limit == kForever ? INFINITE : std::clamp<std::int64_t>(limit.count(), 0, INFINITE - 1);
        WaitOnAddress(&raised_, &seen, sizeof seen, static_cast<DWORD>(ms));
    }
    seen_ = raised_;
    return seen_ != seen;
}

#else

void WakeSignal::Raise() {
    {
        std::lock_guard guard(mutex_);
        ++raised_;
    }
    changed_.notify_one();
}

bool WakeSignal::Await(std::chrono::milliseconds limit) {
    std::unique_lock guard(mutex_);
    const std::uint32_t seen = seen_;
    if (raised_ == seen && limit == kForever) changed_.wait(guard);
    if (raised_ == seen && limit != kForever) changed_.wait_for(guard, limit);
    seen_ = raised_;
    return seen_ != seen;
}

#endif

}  // namespace sound
