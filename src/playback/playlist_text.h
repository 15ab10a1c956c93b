// The rules for what counts as a playlist entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

bool IsPlaylistFile(std::wstring_view path);
// What a folder or the clipboard contributes. `extension` has its dot.
bool IsSupportedAudioFile(std::wstring_view extension);
// What goes to the video player. An MP4 file does not: it is played for its sound.
bool IsVideoFile(std::wstring_view path);
bool IsVideoSiteLink(std::wstring_view url);

// The lines of a playlist file's bytes, trimmed, without the empty ones and without a leading byte-order mark.
// A line of more than 4095 bytes comes in pieces.
std::vector<std::string_view> SplitPlaylistLines(std::string_view bytes);
// The path or URL that a line stands for in the playlist file at `playlistPath`.
std::wstring ResolvePlaylistEntry(std::wstring_view line, std::wstring_view playlistPath);
