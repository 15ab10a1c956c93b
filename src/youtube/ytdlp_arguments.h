// What follows the program's name in each of our yt-dlp command lines.
#pragma once

#include <string>
#include <string_view>

std::wstring MakeSearchArguments(std::wstring_view query, int count);
std::wstring MakePlaylistArguments(std::wstring_view playlistId);

// Each of these saves a video's audio as `stem`, a full path, and an extension of yt-dlp's choice.
std::wstring MakeCacheArguments(std::wstring_view videoId, std::wstring_view stem);
std::wstring MakeRefreshArguments(std::wstring_view videoId, std::wstring_view stem);
std::wstring MakeDownloadArguments(std::wstring_view videoId, std::wstring_view stem);
