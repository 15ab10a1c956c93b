#include "playback/video/mpv_calls.h"

#include <memory>
#include <thread>

#include "platform/win/handles.h"

namespace {

// `call` returns one of the player's error codes.
bool CallPlayer(const std::function<int()>& call) {
    int result = MPV_ERROR_UNINITIALIZED;
    if (g_mpvHandle) RunBesideWindow([&] { result = call(); });
    return result >= 0;
}

}  // namespace

void RunBesideWindow(std::function<void()> work, DWORD timeoutMs) {
    const auto finished = std::make_shared<win::Handle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE event = finished->get();
    if (!event) return;
    std::thread([work = std::move(work), finished] {
        work();
        SetEvent(finished->get());
    }).detach();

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
