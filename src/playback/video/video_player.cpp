#include "playback/video/video_player.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>

#include "core/main_window.h"
#include "core/text.h"
#include "core/ytdlp_path.h"
#include "playback/video/mpv_calls.h"
#include "resources/ids.h"

namespace {

// With force-window the player keeps one window for every video and for the pauses between them. Under Wine each new
// window registers a drop target from a thread of its own, whose RPC endpoint stays to the end, and the 64th endpoint
// hangs the program.
constexpr std::pair<const char*, const char*> kOptions[] = {{"vo", "gpu"},
                                                            {"gpu-sw", "yes"},
                                                            {"hwdec", "auto"},
                                                            {"keep-open", "yes"},
                                                            {"force-window", "yes"},
                                                            {"input-default-bindings", "no"},
                                                            {"input-vo-keyboard", "no"},
                                                            {"osd-level", "1"},
                                                            {"ytdl", "yes"},
                                                            {"tls-verify", "yes"},
                                                            {"cache", "yes"},
                                                            {"demuxer-max-bytes", "150MiB"},
                                                            {"sub-auto", "fuzzy"}};

constexpr std::pair<const char*, mpv_format> kObserved[] = {{"time-pos", MPV_FORMAT_DOUBLE},
                                                            {"duration", MPV_FORMAT_DOUBLE},
                                                            {"pause", MPV_FORMAT_FLAG},
                                                            {"idle-active", MPV_FORMAT_FLAG},
                                                            {"eof-reached", MPV_FORMAT_FLAG}};

constexpr double kNoSeek = -1;

std::unique_ptr<std::thread> g_videoEventThread;

// Shared with the event thread.
std::atomic<bool> g_videoRunning = false;
std::atomic<bool> g_videoLoaded = false;
std::atomic<double> g_pendingSeek = kNoSeek;
std::atomic<double> g_videoTimePos = 0;
std::atomic<double> g_videoDuration = 0;
std::atomic<bool> g_videoPaused = true;
std::atomic<bool> g_videoIdle = true;
std::atomic<bool> g_videoEof = false;

// Not on the UI thread.
void RunPendingSeek(mpv_handle* player) {
    const double seconds = g_pendingSeek.exchange(kNoSeek);
    if (seconds == kNoSeek) return;
    const std::string target = FormatText("%.1f", seconds);
    const char* words[] = {"seek", target.c_str(), "absolute", nullptr};
    g_mpvLibrary.command(player, words);
}

void StoreProperty(const mpv_event_property& property, std::int64_t entryId) {
    const std::string_view name = property.name;
    if (property.format == MPV_FORMAT_DOUBLE) {
        (name == "time-pos" ? g_videoTimePos : g_videoDuration) = *static_cast<const double*>(property.data);
    } else if (property.format == MPV_FORMAT_FLAG) {
        const bool flag = *static_cast<const int*>(property.data) != 0;
        (name == "pause" ? g_videoPaused : name == "idle-active" ? g_videoIdle : g_videoEof) = flag;
        if (flag && name == "eof-reached") PostMessageW(g_mainWindow, WM_VIDEO_ENDED, entryId, 0);
    }
}

void ReportEnd(const mpv_event_end_file& end) {
    const bool failed = end.reason == MPV_END_FILE_REASON_ERROR;
    if (failed || end.reason == MPV_END_FILE_REASON_EOF)
        PostMessageW(g_mainWindow, WM_VIDEO_ENDED, end.playlist_entry_id, failed);
}

void VideoEventThread(mpv_handle* player) {
    std::int64_t entryId = 0;
    while (g_videoRunning) {
        const mpv_event& event = *g_mpvLibrary.wait_event(player, 0.1);
        switch (event.event_id) {
            case MPV_EVENT_SHUTDOWN:
                return;
            case MPV_EVENT_START_FILE:
                if (event.data) entryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
                break;
            case MPV_EVENT_FILE_LOADED:
                g_videoLoaded = true;
                RunPendingSeek(player);
                PostMessageW(g_mainWindow, WM_STREAM_TITLE_CHANGED, 0, 0);
                break;
            case MPV_EVENT_END_FILE:
                ReportEnd(*static_cast<const mpv_event_end_file*>(event.data));
                break;
            case MPV_EVENT_PROPERTY_CHANGE:
                StoreProperty(*static_cast<const mpv_event_property*>(event.data), entryId);
                break;
            default:
                break;
        }
    }
}

// Always a full path: given none, the player would also look for yt-dlp in the current folder.
std::string MakeYtdlpOption() {
    const std::wstring found = GetYtdlpPath();
    std::string path = WideToUtf8(found.empty() ? GetSelfUpdatedYtdlpPath() : found);
    std::ranges::replace(path, '\\', '/');
    // With its length in front, a comma in the path does not end it.
    return "ytdl_hook-ytdl_path=%" + std::to_string(path.size()) + "%" + path;
}

void ForgetVideo() {
    g_videoLoaded = false;
    g_pendingSeek = kNoSeek;
    g_videoTimePos = 0;
    g_videoDuration = 0;
    g_videoEof = false;
}

// Noted at once, so that a second key does not toggle a state that the player has yet to report.
void SetPaused(bool paused) {
    SetVideoFlag("pause", paused);
    g_videoPaused = paused;
}

}  // namespace

bool CreateVideoPlayer(HWND window) {
    if (HasVideoPlayer()) return true;
    mpv_handle* player = IsVideoLibraryAvailable() ? g_mpvLibrary.create() : nullptr;
    if (!player) return false;

    auto windowId = reinterpret_cast<std::int64_t>(window);
    g_mpvLibrary.set_option(player, "wid", MPV_FORMAT_INT64, &windowId);
    for (const auto& [name, value] : kOptions) g_mpvLibrary.set_option_string(player, name, value);
    g_mpvLibrary.set_option_string(player, "script-opts", MakeYtdlpOption().c_str());
    if (g_mpvLibrary.initialize(player) < 0) {
        g_mpvLibrary.destroy(player);
        return false;
    }

    for (const auto& [name, format] : kObserved) g_mpvLibrary.observe_property(player, 0, name, format);
    g_mpvHandle = player;
    g_videoRunning = true;
    g_videoEventThread = std::make_unique<std::thread>(VideoEventThread, player);
    return true;
}

void ShutdownVideo() {
    if (!HasVideoPlayer()) return;
    g_videoRunning = false;
    const auto destroy = [player = std::exchange(g_mpvHandle, nullptr),
                          events = std::shared_ptr(std::move(g_videoEventThread))] {
        events->join();
        g_mpvLibrary.terminate_destroy(player);
    };
    RunBesideWindow(destroy, 3000);
    ForgetVideo();
    g_videoIdle = true;
}

bool LoadVideoFile(const std::wstring& pathOrUrl) {
    // Ends the old video first, so that the settings below cannot make it heard again.
    StopVideo();
    // The player pauses at the end of a video, and would carry that and a silenced audio track over to the next.
    SetPaused(false);
    SetVideoProperty("aid", "auto");
    // The self-update may have installed yt-dlp since the player was created.
    SetVideoProperty("script-opts", MakeYtdlpOption());
    // Beside a file; a link's go to the current folder.
    SetVideoProperty("screenshot-directory", IsStreamUrl(pathOrUrl) ? "" : WideToUtf8(GetFolderPart(pathOrUrl)));
    g_videoIdle = false;
    return RunVideoCommand({"loadfile", WideToUtf8(pathOrUrl).c_str()});
}

// A link to a playlist gives the player several entries of its own, and only the last one's end is ours.
bool IsCurrentVideo(std::int64_t entryId) {
    const std::int64_t count = GetVideoNumber("playlist-count").value_or(0);
    return count > 0 && GetVideoNumber("playlist/" + std::to_string(count - 1) + "/id") == entryId;
}

void PauseVideo() { SetPaused(true); }

void ResumeVideo() {
    if (g_videoEof) SeekVideoTo(0);
    SetPaused(false);
}

void ToggleVideoPause() { g_videoPaused ? ResumeVideo() : PauseVideo(); }

void StopVideo() {
    RunVideoCommand({"stop"});
    ForgetVideo();
    g_videoIdle = true;
}

void SeekVideoRelative(double seconds) { RunVideoCommand({"seek", FormatText("%.1f", seconds).c_str(), "relative"}); }

void SeekVideoTo(double seconds) {
    // To the player a negative position counts from the end.
    g_pendingSeek = std::max(seconds, 0.0);
    if (HasVideoPlayer() && g_videoLoaded) RunBesideWindow([] { RunPendingSeek(g_mpvHandle); });
}

void SetVideoVolume(float volume) { SetVideoProperty("volume", volume * 100.0); }
void SetVideoMute(bool muted) { SetVideoFlag("mute", muted); }
void SetVideoAudioOnly(bool audioOnly) { SetVideoProperty("vid", audioOnly ? "no" : "auto"); }

double GetVideoPosition() { return g_videoTimePos; }
double GetVideoDuration() { return g_videoDuration; }
bool IsVideoPaused() { return g_videoPaused && !g_videoIdle; }
bool IsVideoPlaying() { return !g_videoPaused && !g_videoIdle; }

std::wstring GetVideoTitle() { return g_videoLoaded ? Utf8ToWide(GetVideoText("media-title")) : L""; }
