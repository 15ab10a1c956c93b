// The audio of the videos that have been played, kept on disk. Every id must have passed IsValidVideoId.
#pragma once

#include <cstdint>
#include <string>

// The full path; empty without one, and while yt-dlp still works on it.
std::wstring FindCachedYouTubeFile(const std::wstring& videoId);
// The cached file, fetched first where it is missing; empty on failure. It blocks, and any thread may call it.
std::wstring DownloadYouTubeAudioToCache(const std::wstring& videoId);

// A file that plays without chapters is fetched once more in the background, and replaced before a later play. The
// marker says that it needs no such refresh.
void WriteYouTubeCacheMarker(const std::wstring& videoId);
void CheckYouTubeCacheRefresh(const std::wstring& videoId);
void ApplyYouTubeCacheRefresh(const std::wstring& videoId);

// In bytes.
std::uint64_t GetYouTubeCacheSize();
// The number of files deleted.
int ClearYouTubeCache();
void CleanYouTubeTempFolder();
