// Favourites as the text of a playlist file.
#pragma once

#include <string>
#include <vector>

#include "core/database.h"
#include "online/radio/station.h"

// Only an http or https entry is a station. One without a title is named by its URL.
void AppendStation(std::vector<StreamOption>& stations, const std::wstring& url, const std::wstring& title);
// `lines` are trimmed, and none is empty.
std::vector<StreamOption> ParseM3uStations(const std::vector<std::wstring>& lines);

// The bytes of an M3U file in UTF-8.
std::string FormatM3uStations(const std::vector<RadioFavorite>& favorites);
