#pragma once

#include <windows.h>

#include <string>

#include "online/radio/station.h"

struct StreamPick {
    std::wstring url;  // empty when there was no stream, or the user dismissed the menu
    bool had_candidates;
};

// Asks the network for the station's streams and, when there are several, the user in a popup menu.
StreamPick PickStationStreamUrl(HWND owner, const StationSearchResult& station);
