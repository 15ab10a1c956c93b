// Reads what the three station services answer. A malformed answer gives fewer results, or none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "online/radio/station.h"

std::vector<StationSearchResult> ReadRadioBrowserStations(std::wstring_view answer);
std::vector<std::wstring> ReadRadioBrowserCountries(std::wstring_view answer);

// As sent, of the first attribute whose name ends in `name`.
std::wstring FindAttributeValue(std::wstring_view element, std::wstring_view name);
std::vector<StationSearchResult> ReadTuneInStations(std::wstring_view answer);

std::vector<StationSearchResult> ReadIHeartStations(std::wstring_view answer);
// From the answer about one station: each stream once, the most playable kinds first.
std::vector<StreamOption> ReadIHeartStreams(std::wstring_view answer);
// The one stream to play when none is chosen: the first of the four kinds that the player opens best.
std::wstring ReadIHeartStreamUrl(std::wstring_view answer);

// "name (info) [128k]", each part only when it is known.
std::wstring DescribeStation(const StationSearchResult& station);
