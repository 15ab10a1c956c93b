// Plays a video of the service. Effects need its audio in a file, so until that is in the cache it streams through the
// video player. UI thread only.
#pragma once

#include <cstdint>
#include <string>

// Says what it does, or that it has failed.
bool PlayYouTubeVideo(const std::wstring& videoId);

// For WM_YOUTUBE_AUDIO_CACHED, which comes when a download has ended, with a file or without.
void SwitchYouTubeStreamToCache(const std::wstring& videoId);
// For a WM_VIDEO_ENDED that reports a failure. False when the video was no such stream.
bool HandleYouTubeStreamFailure(std::int64_t entryId);
