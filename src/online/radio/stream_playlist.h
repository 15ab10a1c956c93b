// The PLS and M3U texts, in UTF-8, by which a stream server names its streams.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "online/radio/station.h"

// By its extension, whatever query follows.
bool IsPlaylistUrl(std::wstring_view url);
// An HLS playlist lists a few seconds of sound at a time, not streams: its own URL is the one to play.
bool IsHlsPlaylist(std::string_view body);

// Empty when it names none.
std::wstring ParsePlaylistFirstStream(std::string_view body);
// Labelled with their titles, else "Stream 1", "Stream 2" and so on.
std::vector<StreamOption> ParsePlaylistEntries(std::string_view body);
