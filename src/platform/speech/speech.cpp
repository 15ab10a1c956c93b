#include "platform/speech/speech.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/speech/jaws.h"
#include "platform/speech/narrator.h"
#include "platform/speech/nvda.h"
#include "platform/win/handles.h"

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;

// A reader that comes back from a hang is not told what has long stopped being true.
constexpr std::chrono::seconds kStaleAfter{5};
constexpr std::chrono::milliseconds kExitWait{500};

struct Letter {
    Request request;
    HWND narrator_window;
    Clock::time_point posted;
};

// Shared with the delivery thread, which outlives everything else when a reader hangs.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Letter> letters;  // The front one stays here until it has been delivered.
};

void Deliver(const Letter& letter) {
    if (Clock::now() - letter.posted > kStaleAfter) return;
    if (TellNvda(letter.request) || TellJaws(letter.request)) return;
    if (letter.narrator_window) TellNarrator(letter.narrator_window, letter.request);
}

[[noreturn]] void DeliverForever(const std::shared_ptr<Mailbox>& mailbox) {
    const win::ComScope com(COINIT_APARTMENTTHREADED);
    std::unique_lock lock(mailbox->mutex);
    for (;;) {
        mailbox->changed.wait(lock, [&] { return !mailbox->letters.empty(); });
        const Letter letter = mailbox->letters.front();
        lock.unlock();
        Deliver(letter);
        lock.lock();
        mailbox->letters.pop_front();
        mailbox->changed.notify_all();
    }
}

class Courier {
public:
    Courier() { std::thread(DeliverForever, mailbox_).detach(); }

    // Gives the program's last Stop a moment to arrive.
    ~Courier() {
        std::unique_lock lock(mailbox_->mutex);
        mailbox_->changed.wait_for(lock, kExitWait, [this] { return mailbox_->letters.empty(); });
    }

    void Post(Letter letter) {
        const std::lock_guard lock(mailbox_->mutex);
        mailbox_->letters.push_back(std::move(letter));
        mailbox_->changed.notify_all();
    }

private:
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

}  // namespace

void Say(const wchar_t* text, bool interrupt) {
    static Courier courier;
    courier.Post({{text, interrupt}, PrepareNarratorWindow(), Clock::now()});
}

void Stop() { Say(L"", true); }

}  // namespace speech
