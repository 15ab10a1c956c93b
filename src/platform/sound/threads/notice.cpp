/*
 * Runs posted notices one at a time, in posting order, on a detached thread that the first Post
 * starts. The queue shares ownership, so a notice lives at least until its turn is over.
 */
#include "platform/sound/threads/notice.h"

#include <deque>

#include "platform/sound/threads/immortal.h"

namespace sound {

class Notice::Courier {
public:
    Courier() { std::thread(&Courier::Run, this).detach(); }

    void Add(std::shared_ptr<Notice> notice) {
        std::lock_guard guard(mutex_);
        queue_.push_back(std::move(notice));
        added_.notify_one();
    }

private:
    std::shared_ptr<Notice> AwaitNext() {
        std::unique_lock guard(mutex_);
        added_.wait(guard, [&] { return !queue_.empty(); });
        auto notice = std::move(queue_.front());
        queue_.pop_front();
        return notice;
    }

    void Run() {
        for (;;) {
            const auto notice = AwaitNext();
            // Held during the call, so that Cancel on another thread waits for its end, while
            // Cancel from inside it re-enters.
            std::lock_guard guard(notice->calling_);
            if (!notice->cancelled_) notice->call_();
        }
    }

    std::mutex mutex_;
    std::condition_variable added_;
    std::deque<std::shared_ptr<Notice>> queue_;
};

void Notice::Post() { Immortal<Courier>().Add(shared_from_this()); }

void Notice::Cancel() {
    std::lock_guard guard(calling_);
    cancelled_ = true;
}

}  // namespace sound
