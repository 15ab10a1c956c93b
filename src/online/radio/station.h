#pragma once

#include <string>

// In the order of the dialog's source box.
enum class StationSource { kRadioBrowser, kTuneIn, kIHeart };

struct StationSearchResult {
    std::wstring name;
    std::wstring url = {};         // a stream or a playlist; iHeartRadio gives none
    std::wstring station_id = {};  // iHeartRadio only
    std::wstring info = {};        // a country, a slogan or a city
    std::wstring codec = {};
    int bitrate = 0;  // kbit/s
    StationSource source = StationSource::kRadioBrowser;
};

// One of a station's streams, or one entry of a station list.
struct StreamOption {
    std::wstring url;
    std::wstring label;

    bool operator==(const StreamOption&) const = default;
};
