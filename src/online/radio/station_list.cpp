/*
 * Turns favourites into M3U text and the lines of such a text back into stations. Writing gives
 * each favourite two lines, a title and a URL, and reading pairs each URL with the title line
 * before it.
 */
#include "online/radio/station_list.h"

#include <algorithm>

#include "core/text.h"

namespace {

// A name from a station service may hold line breaks, and what follows one would be read back as an entry.
std::string ToLine(std::wstring text) {
    // One space for each character, so the line count stays right: a CR LF pair inside a name
    // becomes two spaces.
    std::ranges::replace_if(
        text, [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    return WideToUtf8(text) + "\r\n";
}

}  // namespace

void AppendStation(std::vector<StreamOption>& stations, const std::wstring& url, const std::wstring& title) {
    if (IsWebUrl(url)) stations.push_back({url, title.empty() ? url : title});
}

std::vector<StreamOption> ParseM3uStations(const std::vector<std::wstring>& lines) {
    std::vector<StreamOption> stations;
    std::wstring title;
    for (const std::wstring& line : lines) {
        if (!line.starts_with(L'#')) {
            AppendStation(stations, line, title);
            // Cleared even when the entry was not a web URL, or its title would pass to the next
            // station.
            title.clear();
        } else if (const auto comma = line.find(L','); comma != line.npos && StartsWithNoCase(line, L"#EXTINF:")) {
            // Cut at the first comma, so "#EXTINF:-1,Jazz, Live" gives "Jazz, Live".
            title = Trim(std::wstring_view(line).substr(comma + 1));
        }
    }
    return stations;
}

std::string FormatM3uStations(const std::vector<RadioFavorite>& favorites) {
    std::string bytes = std::string(kUtf8Mark) + "#EXTM3U\r\n";
    for (const RadioFavorite& favorite : favorites)
        bytes += ToLine(L"#EXTINF:-1," + favorite.name) + ToLine(favorite.url);
    return bytes;
}
