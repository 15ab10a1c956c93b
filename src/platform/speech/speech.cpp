#include "platform/speech/speech.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/speech/jaws.h"
#include "platform/speech/narrator.h"
#include "platform/speech/nvda.h"
#include "platform/win/handles.h"

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;

// A reader that takes longer counts as hung, and is not waited for again until it has caught up.
constexpr std::chrono::milliseconds kPatience{500};
// When it comes back, it is not told what has long stopped being true.
constexpr std::chrono::seconds kStaleAfter{5};

// Makes the calls into NVDA and JAWS on a thread of its own, where they can hang without harm.
class Courier {
public:
    Courier() { std::thread(&Courier::DeliverForever, this).detach(); }

    // False when neither reader runs.
    bool Tell(const Request& request) {
        std::unique_lock lock(mutex_);
        const bool hung = !letters_.empty();
        letters_.push_back({request, Clock::now()});
        changed_.notify_all();
        return hung || !changed_.wait_for(lock, kPatience, [this] { return letters_.empty(); }) || last_taken_;
    }

private:
    struct Letter {
        Request request;
        Clock::time_point posted;
    };

    [[noreturn]] void DeliverForever() {
        const win::ComScope com(COINIT_APARTMENTTHREADED);
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !letters_.empty(); });
            const auto [request, posted] = letters_.front();
            lock.unlock();
            const bool taken = Clock::now() - posted < kStaleAfter && (TellNvda(request) || TellJaws(request));
            lock.lock();
            last_taken_ = taken;
            letters_.pop_front();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Letter> letters_;  // The front one stays here until it has been delivered.
    bool last_taken_ = false;
};

}  // namespace

void Say(const wchar_t* text, bool interrupt) {
    // Never destroyed: its thread may be stuck in a reader while the process ends.
    static Courier& courier = *new Courier;
    const Request request = {text, interrupt};
    if (!courier.Tell(request)) TellNarrator(request);
}

void Stop() { Say(L"", true); }

}  // namespace speech
