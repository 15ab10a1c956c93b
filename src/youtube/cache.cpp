/*
 * Keeps one audio file per video id in a folder, with a marker beside it once it needs no refresh.
 * A refresh downloads to a stem of its own in a worker, and ApplyYouTubeCacheRefresh later moves
 * the result over the cached file. A StemClaim covers each yt-dlp run, and the lookups treat a
 * claimed stem as not ready. Apply must come before the cached file is opened for playing, since
 * an open file may refuse to be replaced.
 */
#include "youtube/cache.h"

#include <algorithm>

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "youtube/stem_claim.h"
#include "youtube/worker.h"
#include "youtube/ytdlp.h"
#include "youtube/ytdlp_arguments.h"

namespace {

// Depends on the order of kAudioExtensions: a refresh that ends in a later extension is not found.
constexpr auto kRefreshExtensions = std::span(kAudioExtensions).first<4>();

// Empty when the user has no local data folder.
std::wstring GetYouTubeCacheFolder() { return MakeFolderIn(GetLocalAppFolder(), L"YouTubeCache"); }

std::wstring GetCacheStem(const std::wstring& videoId) { return JoinPath(GetYouTubeCacheFolder(), L"yt-" + videoId); }

// For the id abc the stem ends in yt-abc.refresh, so an unfinished refresh never shares a name
// with the cached yt-abc. It still matches yt-*.* and is counted and cleared with the rest.
std::wstring GetRefreshStem(const std::wstring& videoId) { return GetCacheStem(videoId) + L".refresh"; }

std::wstring GetYouTubeCacheMarkerPath(const std::wstring& videoId) { return GetCacheStem(videoId) + L".v2"; }

std::wstring FindRefreshFile(const std::wstring& videoId) {
    return FindAudioFile(GetRefreshStem(videoId), kRefreshExtensions);
}

void YouTubeCacheRefreshThreadProc(const std::wstring& videoId) {
    const std::wstring stem = GetRefreshStem(videoId);
    // Held until yt-dlp has ended, which keeps a second refresh from starting and a partial file
    // from being applied.
    const StemClaim claim(stem);
    RunYtdlp(MakeRefreshArguments(videoId, stem));
}

// None when nothing there has such a name, not even a folder.
std::optional<std::vector<FolderEntry>> ListOwnFiles(const std::wstring& folder) {
    auto entries = folder.empty() ? std::nullopt : ListFolder(JoinPath(folder, L"yt-*.*"));
    if (entries) std::erase_if(*entries, [](const FolderEntry& entry) { return entry.is_folder; });
    return entries;
}

int DeleteFiles(const std::wstring& folder, const std::vector<FolderEntry>& files) {
    const auto remove = [&](const FolderEntry& file) { return DeleteFileW(JoinPath(folder, file.name).c_str()); };
    // The predicate does the deleting. DeleteFileW returns zero on failure, so a file that cannot
    // be deleted is not counted.
    return static_cast<int>(std::ranges::count_if(files, remove));
}

}  // namespace

std::wstring FindCachedYouTubeFile(const std::wstring& videoId) {
    const std::wstring stem = GetCacheStem(videoId);
    return StemClaim::IsHeld(stem) ? L"" : FindAudioFile(stem);
}

std::wstring DownloadYouTubeAudioToCache(const std::wstring& videoId) {
    if (GetYouTubeCacheFolder().empty()) return {};
    const std::wstring stem = GetCacheStem(videoId);
    const StemClaim claim(stem);
    // FindCachedYouTubeFile would find nothing here, because this function holds the claim itself.
    if (std::wstring path = FindAudioFile(stem); !path.empty()) return path;

    // Its exit code says nothing: without ffmpeg for the chapters it reports an error, yet the audio is there.
    RunYtdlp(MakeCacheArguments(videoId, stem));
    std::wstring path = FindAudioFile(stem);
    if (!path.empty()) WriteYouTubeCacheMarker(videoId);
    return path;
}

void WriteYouTubeCacheMarker(const std::wstring& videoId) {
    // The handle closes at once and the file stays empty: only its existence matters. If it cannot
    // be created, a later check simply finds no marker.
    win::OwnIfValid(CreateFileW(GetYouTubeCacheMarkerPath(videoId).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

void CheckYouTubeCacheRefresh(const std::wstring& videoId) {
    if (PathExists(GetYouTubeCacheMarkerPath(videoId)) || StemClaim::IsHeld(GetRefreshStem(videoId))) return;
    // A refresh file that is already there waits to be applied, so it is not fetched again.
    if (FindRefreshFile(videoId).empty()) StartWorker(YouTubeCacheRefreshThreadProc, videoId);
}

void ApplyYouTubeCacheRefresh(const std::wstring& videoId) {
    if (StemClaim::IsHeld(GetRefreshStem(videoId))) return;
    const std::wstring fresh = FindRefreshFile(videoId);
    if (fresh.empty()) return;

    const std::wstring old = FindCachedYouTubeFile(videoId);
    const std::wstring target = GetCacheStem(videoId) + GetExtension(fresh);
    // Moving comes before deleting, so a failed move leaves the old audio playable and the fresh
    // file ready for another try.
    if (!MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return;
    // The extension may have changed. If yt-abc.webm is refreshed by yt-abc.refresh.m4a, the
    // target is yt-abc.m4a and the old file would otherwise remain beside it.
    if (old != target) DeleteFileW(old.c_str());
    WriteYouTubeCacheMarker(videoId);
}

std::uint64_t GetYouTubeCacheSize() {
    std::uint64_t size = 0;
    if (const auto files = ListOwnFiles(GetYouTubeCacheFolder())) {
        for (const FolderEntry& file : *files) size += file.size;
    }
    return size;
}

// Markers are files too: a video with its audio and its marker adds two to the result.
int ClearYouTubeCache() {
    const std::wstring folder = GetYouTubeCacheFolder();
    const auto files = ListOwnFiles(folder);
    return files ? DeleteFiles(folder, *files) : 0;
}

void CleanYouTubeTempFolder() {
    const std::wstring temporary = GetTempFolder();
    if (temporary.empty()) return;
    const std::wstring folder = JoinPath(temporary, L"Lirabel");
    if (const auto files = ListOwnFiles(folder)) {
        DeleteFiles(folder, *files);
        // Windows removes only an empty folder, so the files go first, and anything else in there
        // keeps the folder.
        RemoveDirectoryW(folder.c_str());
    }
}
