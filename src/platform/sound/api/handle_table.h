#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sound/api/errors.h"
#include "platform/sound/threads/immortal.h"

namespace sound {

// One series for every kind, so that a stale handle, or one of another kind, is never taken for a live one.
inline SoundHandle NewHandle() {
    static std::atomic<SoundHandle> last = 0;
    return ++last;
}

// The objects of one kind by their handles. Any thread may call; no object is used or destroyed under the lock.
// A handle that is not there gives null and BASS_ERROR_HANDLE.
template <typename T>
class HandleTable {
public:
    SoundHandle Add(SoundHandle handle, std::shared_ptr<T> object) {
        std::lock_guard guard(mutex_);
        objects_.emplace(handle, std::move(object));
        return handle;
    }

    std::shared_ptr<T> Find(SoundHandle handle) const {
        std::lock_guard guard(mutex_);
        const auto found = objects_.find(handle);
        return Check(found != objects_.end(), BASS_ERROR_HANDLE) ? found->second : nullptr;
    }

    std::shared_ptr<T> Remove(SoundHandle handle) {
        std::lock_guard guard(mutex_);
        auto node = objects_.extract(handle);
        return Check(!node.empty(), BASS_ERROR_HANDLE) ? std::move(node.mapped()) : nullptr;
    }

    // Oldest first.
    std::map<SoundHandle, std::shared_ptr<T>> All() const {
        std::lock_guard guard(mutex_);
        return objects_;
    }

private:
    mutable std::mutex mutex_;
    std::map<SoundHandle, std::shared_ptr<T>> objects_;
};

template <typename T>
HandleTable<T>& Handles() {
    return Immortal<HandleTable<T>>();
}

}  // namespace sound
