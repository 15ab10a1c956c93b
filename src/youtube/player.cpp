#include "youtube/player.h"

#include <memory>
#include <set>

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/speech_queue.h"
#include "playback/chapters.h"
#include "playback/stream_chain.h"
#include "playback/transport.h"
#include "playback/video/mpv_library.h"
#include "playback/video/video_player.h"
#include "resources/ids.h"
#include "youtube/cache.h"
#include "youtube/links.h"
#include "youtube/worker.h"

namespace {

// Play the service's videos with their picture, from the link, and leave the cache alone.
bool g_youtubeVideoMode = false;
// The video that was last streamed while its audio was fetched.
std::wstring g_streamingVideoId;
// That stream has failed, and the user waits for the download. It stays open, so that Stop ends the wait.
bool g_streamFailed = false;
// The videos whose download has not reported back yet.
std::set<std::wstring> g_downloadingIds;

// The user may since have stopped it or opened something else, even the same link with its picture.
bool IsStreamOpen() {
    return g_mediaMode == kMediaVideo && !g_videoShown && GetOpenMedia() == MakeYouTubeWatchUrl(g_streamingVideoId);
}

bool FailToPlay() {
    SpeakTranslated("Failed to play this video");
    return false;
}

// Two of the cache's extensions go to the video player, which then has no picture to show.
bool OpenCachedFile(const std::wstring& path, Start start = {}) {
    start.audio_only = true;
    return !path.empty() && OpenMediaFile(path, start);
}

void YouTubeStreamCacheThreadProc(const std::wstring& videoId) {
    DownloadYouTubeAudioToCache(videoId);
    PostOwned(g_mainWindow, WM_YOUTUBE_AUDIO_CACHED, std::make_unique<std::wstring>(videoId));
}

bool PlayAsVideo(const std::wstring& videoId) {
    const bool opened = OpenMediaUrl(MakeYouTubeWatchUrl(videoId), true);
    SpeakTranslated(opened ? "Playing video" : "Failed to load video");
    return opened;
}

// The video player does not read chapters: after it has opened a file, the list is still that of the media before.
bool HasOwnChapters(const std::wstring& path) {
    return g_mediaMode == kMediaAudio ? !g_chapters.empty() : !ReadFileChapters(path).empty();
}

bool PlayFromCache(const std::wstring& videoId) {
    if (FindCachedYouTubeFile(videoId).empty()) return false;
    ApplyYouTubeCacheRefresh(videoId);
    const std::wstring path = FindCachedYouTubeFile(videoId);
    if (!OpenCachedFile(path)) return false;
    SpeakTranslated("Playing from cache");
    HasOwnChapters(path) ? WriteYouTubeCacheMarker(videoId) : CheckYouTubeCacheRefresh(videoId);
    return true;
}

bool PlayAsStream(const std::wstring& videoId) {
    if (!IsVideoLibraryAvailable()) return false;
    if (!OpenMediaUrl(MakeYouTubeWatchUrl(videoId), true, {.audio_only = true})) return false;
    SpeakTranslated("Streaming, effects will activate shortly");
    g_streamingVideoId = videoId;
    g_streamFailed = false;
    if (!g_downloadingIds.contains(videoId) && StartWorker(YouTubeStreamCacheThreadProc, videoId)) {
        g_downloadingIds.insert(videoId);
    }
    return true;
}

bool PlayAfterDownload(const std::wstring& videoId) {
    SpeakTranslated("Downloading audio");
    const BlockingWork downloading;
    if (!OpenCachedFile(DownloadYouTubeAudioToCache(videoId))) return FailToPlay();
    SpeakTranslated("Playing");
    return true;
}

void GiveUpStream() {
    StopPlayback();
    FailToPlay();
}

}  // namespace

void SetYouTubeVideoMode(bool on) { g_youtubeVideoMode = on; }

bool GetYouTubeVideoMode() { return g_youtubeVideoMode; }

bool PlayYouTubeVideo(const std::wstring& videoId) {
    if (!IsValidVideoId(videoId)) return FailToPlay();
    CleanYouTubeTempFolder();
    if (g_youtubeVideoMode) return PlayAsVideo(videoId);
    return PlayFromCache(videoId) || PlayAsStream(videoId) || PlayAfterDownload(videoId);
}

void SwitchYouTubeStreamToCache(const std::wstring& videoId) {
    g_downloadingIds.erase(videoId);
    if (videoId != g_streamingVideoId || !IsStreamOpen()) return;

    // Within its first second it is not worth a seek.
    const double position = GetPlaybackPosition();
    const Start start = {.play = !IsVideoPaused(), .position = position > 1 ? position : 0};
    if (!OpenCachedFile(FindCachedYouTubeFile(videoId), start)) {
        if (g_streamFailed) GiveUpStream();
    } else if (g_streamFailed) {
        SpeakTranslated("Playing");
    } else if (g_mediaMode == kMediaAudio) {
        SpeakTranslated("Effects activated");
    }
}

bool HandleYouTubeStreamFailure(std::int64_t entryId) {
    if (!IsStreamOpen() || !IsCurrentVideo(entryId)) return false;
    g_streamFailed = true;
    g_downloadingIds.contains(g_streamingVideoId) ? SpeakTranslated("Downloading audio") : GiveUpStream();
    return true;
}
