#pragma once

#include <string>

// Saves a video's audio under its title for the user to keep, and blocks meanwhile. The full path; empty on failure.
std::wstring DownloadYouTubeAudio(const std::wstring& videoId, const std::wstring& title);
