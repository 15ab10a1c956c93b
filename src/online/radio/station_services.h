// The requests to the three station services. They block, and any failure is an empty list.
#pragma once

#include <string>
#include <vector>

#include "online/radio/station.h"

// The term or the country may be empty. A whole country comes with its most played stations first.
std::vector<StationSearchResult> SearchRadioBrowserStations(const std::wstring& term, const std::wstring& country);
std::vector<StationSearchResult> SearchTuneInStations(const std::wstring& term);
std::vector<StationSearchResult> SearchIHeartStations(const std::wstring& term);

// Those with the most stations first.
std::vector<std::wstring> FetchRadioBrowserCountries();
std::vector<StreamOption> GetIHeartStreamOptions(const std::wstring& stationId);
// Empty when the station has none of the kinds that a single pick takes.
std::wstring GetIHeartStreamUrl(const std::wstring& stationId);
