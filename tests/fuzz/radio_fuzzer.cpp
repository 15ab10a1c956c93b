// What the station services and stream servers answer, and the favourites that a user imports.
#include <cstdint>
#include <cstdlib>

#include "core/json_scan.h"
#include "core/text.h"
#include "online/radio/station_answers.h"
#include "online/radio/station_list.h"
#include "online/radio/stream_playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = Utf8ToWide(bytes);

    for (const auto read : {ReadRadioBrowserStations, ReadTuneInStations, ReadIHeartStations}) {
        for (const StationSearchResult& station : read(text)) {
            // A station needs a name to be listed by, and a NUL inside the description would end
            // the text early wherever it is taken as a C string.
            if (station.name.empty() || DescribeStation(station).find(L'\0') != std::wstring::npos) std::abort();
        }
    }
    ReadRadioBrowserCountries(text);
    ReadIHeartStreams(text);
    JsonFindSpacedString(text, L"name");

    // Whatever the first reader gives goes straight to the second, with no check that a stream was
    // found.
    IsPlaylistUrl(ParsePlaylistFirstStream(bytes));
    ParsePlaylistEntries(bytes);

    std::vector<std::wstring> lines;
    // TakeUntil has to shorten `rest` each time, even when a line is empty, or the loop would not
    // end.
    for (std::wstring_view rest = text; !rest.empty();) lines.emplace_back(TakeUntil(rest, L'\n'));
    ParseM3uStations(lines);
    return 0;
}
