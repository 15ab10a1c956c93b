#include "playback/video/mpv_calls.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win/handles.h"

namespace {

// `call` returns one of the player's error codes.
bool CallPlayer(const std::function<int()>& call) {
    int result = MPV_ERROR_UNINITIALIZED;
    if (HasVideoPlayer()) RunBesideWindow([&] { result = call(); });
    return result >= 0;
}

// The threads that do the work stay for the next call: there is a call for every status update, and a new thread
// for each would be slow to start, under Wine at times never. A call made while another one waits gets a thread of
// its own, since the first may be waiting for the very message that made the second.
class Helpers {
public:
    void Hand(std::function<void()> work, std::shared_ptr<win::Handle> finished) {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(work), std::move(finished)});
        if (m_idle >= m_jobs.size()) {
            m_wake.notify_one();
        } else {
            std::thread(&Helpers::Serve, this).detach();
        }
    }

private:
    struct Job {
        std::function<void()> work;
        std::shared_ptr<win::Handle> finished;
    };

    void Serve() {
        std::unique_lock lock(m_mutex);
        ++m_idle;
        for (;;) {
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            --m_idle;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job.work();
            job.work = nullptr;
            lock.lock();
            // Free again before the caller hears of it, so that its next call finds this thread.
            ++m_idle;
            SetEvent(job.finished->get());
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::size_t m_idle = 0;
};

// Never freed: its threads wait on it until the process ends.
Helpers& g_helpers = *new Helpers;

}  // namespace

void RunBesideWindow(std::function<void()> work, DWORD timeoutMs) {
    // Shared, since a helper that outlasts the time-out still signals it.
    const auto finished = std::make_shared<win::Handle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE event = finished->get();
    if (!event) return;
    g_helpers.Hand(std::move(work), finished);

    while (MsgWaitForMultipleObjects(1, &event, FALSE, timeoutMs, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG none;
        PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

bool RunVideoCommand(std::vector<const char*> words) {
    words.push_back(nullptr);
    return CallPlayer([&] { return g_mpvLibrary.command(g_mpvHandle, words.data()); });
}

void SetVideoProperty(const char* name, const std::string& value) {
    CallPlayer([&] { return g_mpvLibrary.set_property_string(g_mpvHandle, name, value.c_str()); });
}

void SetVideoProperty(const char* name, double value) {
    CallPlayer([&] { return g_mpvLibrary.set_property(g_mpvHandle, name, MPV_FORMAT_DOUBLE, &value); });
}

void SetVideoFlag(const char* name, bool value) {
    int flag = value;
    CallPlayer([&] { return g_mpvLibrary.set_property(g_mpvHandle, name, MPV_FORMAT_FLAG, &flag); });
}

std::string GetVideoText(const std::string& name) {
    std::string text;
    CallPlayer([&] {
        const std::unique_ptr<char, decltype(mpv_free)*> value(
            g_mpvLibrary.get_property_string(g_mpvHandle, name.c_str()), g_mpvLibrary.free);
        if (value) text = value.get();
        return MPV_ERROR_SUCCESS;
    });
    return text;
}

std::optional<std::int64_t> GetVideoNumber(const std::string& name) {
    std::int64_t number = 0;
    const bool found =
        CallPlayer([&] { return g_mpvLibrary.get_property(g_mpvHandle, name.c_str(), MPV_FORMAT_INT64, &number); });
    return found ? std::optional(number) : std::nullopt;
}
