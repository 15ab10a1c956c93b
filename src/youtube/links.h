// The video service's addresses, read and made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct YouTubeLink {
    std::wstring id;
    bool is_playlist = false;
    bool is_channel = false;
};

bool IsYouTubeLink(std::wstring_view text);
// None when the text names no playlist, channel or video.
std::optional<YouTubeLink> ParseYouTubeUrl(std::wstring_view text);

// Only such an id may go into a file name or a command line.
bool IsValidVideoId(std::wstring_view id);
// Without the characters that mean something to a command interpreter.
std::wstring SanitizeYtdlpArgument(std::wstring_view text);

std::wstring MakeYouTubeWatchUrl(std::wstring_view videoId);
std::wstring MakeYouTubePlaylistUrl(std::wstring_view playlistId);
// It holds the user's key, and so belongs in no log.
std::wstring MakeYouTubeApiUrl(std::wstring_view query, const std::wstring& key, const std::wstring& pageToken);
