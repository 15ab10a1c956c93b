// From a search hit to the streams that the player can open. Every playlist on the way costs a blocking request.
#pragma once

#include <string>
#include <vector>

#include "online/radio/station.h"

// Follows at most three playlists, so the result may be a fourth. Empty when one of them names no stream.
std::wstring ResolvePlaylistUrl(std::wstring url);
// The streams that a playlist names, each once. A lone entry that is another playlist is followed.
std::vector<StreamOption> FetchPlaylistEntries(const std::wstring& url);
// The one stream that a hit plays without a choice; empty when there is none that the player may open. A playlist
// that cannot be followed stays as it is, for the player to try.
std::wstring ResolveStationStreamUrl(const StationSearchResult& station);
// Every stream of the hit, for the user to choose from; a directory hit has the one above, or none.
std::vector<StreamOption> GetStationStreamOptions(const StationSearchResult& station);
