/*
 * Turns the raw answers of RadioBrowser, TuneIn and iHeartRadio into station lists, country names
 * and stream URLs. It does no requests of its own: each reader cuts the text into JSON objects or
 * outline elements, picks out fields and drops entries that could not be shown or played. The
 * pieces in between are views into the answer, so that text must outlive them; the results own
 * their strings. iHeartRadio takes two steps, as its search gives station ids and a separate
 * answer holds the streams.
 */
#include "online/radio/station_answers.h"

#include <algorithm>
#include <span>

#include "core/json_scan.h"
#include "core/text.h"

namespace {

constexpr auto kNone = std::wstring_view::npos;

// `key` is the field name in the answer, `label` the text that goes with the URL in a
// StreamOption.
struct IHeartStreamKind {
    const wchar_t* key;
    const wchar_t* label;
};

// The order matters twice: streams are listed in it, and ReadIHeartStreamUrl takes the first hit
// among the leading entries.
constexpr IHeartStreamKind kIHeartStreamKinds[] = {
    {L"shoutcast_stream", L"Shoutcast"},
    {L"secure_shoutcast_stream", L"Shoutcast (Secure)"},
    {L"pls_stream", L"PLS"},
    {L"hls_stream", L"HLS"},
    {L"stw_stream", L"STW"},
    {L"flv_stream", L"FLV"},
    {L"secure_pls_stream", L"PLS (Secure)"},
    {L"secure_hls_stream", L"HLS (Secure)"},
};

// The second key counts when the first is missing or empty.
std::wstring FindStringOr(std::wstring_view object, std::wstring_view key, std::wstring_view otherKey) {
    std::wstring value = JsonFindString(object, key);
    return value.empty() ? JsonFindString(object, otherKey) : value;
}

// TuneIn escapes some ampersands more than once.
std::wstring UnescapeName(std::wstring_view name) {
    std::wstring plain;
    for (const wchar_t character : name) {
        plain += character;
        // "&amp;" has five characters, and dropping four leaves the "&", which can begin the next
        // match. So "&amp;amp;" first shrinks to "&", grows to "&amp;" again and ends as "&".
        if (plain.ends_with(L"&amp;")) plain.resize(plain.size() - 4);
    }
    // Done after the ampersands, so that "&amp;apos;" has become "&apos;" and is found as well.
    return ReplaceAll(ReplaceAll(plain, L"&apos;", L"'"), L"&quot;", L"\"");
}

// Each runs to the next "/>" or, where none is left, to the next closing tag.
std::vector<std::wstring_view> ScanOutlines(std::wstring_view text) {
    // Looked up once; comparing it with `start` then tells whether a "/>" is still to come,
    // without searching the rest of the text for each element.
    const auto lastSelfClosing = text.rfind(L"/>");
    std::vector<std::wstring_view> outlines;
    for (auto start = text.find(L"<outline"); start != kNone;) {
        const bool selfClosing = lastSelfClosing != kNone && lastSelfClosing > start;
        const auto end = text.find(selfClosing ? L"/>" : L"</outline>", start);
        // An element that is cut off ends the scan, and those found before it are kept.
        if (end == kNone) break;
        outlines.push_back(text.substr(start, end - start));
        // Goes on from the end of this element, so each pass moves forward and the loop ends.
        start = text.find(L"<outline", end);
    }
    return outlines;
}

// The two search requests answer in different shapes.
std::wstring_view FindIHeartList(std::wstring_view answer) {
    if (const auto hits = JsonFindArray(answer, L"hits"); !hits.empty()) return hits;
    const auto stations = answer.find(L"\"stations\"");
    if (stations == kNone) return {};
    const auto results = JsonFindArray(answer.substr(stations), L"results");
    // "stations" may be an object with a "results" array or an array itself. The first is tried
    // first, and only in the text from "stations" on, so that "results" elsewhere before it is not
    // taken.
    return results.empty() ? JsonFindArray(answer, L"stations") : results;
}

std::wstring FindIHeartPlace(std::wstring_view hit) {
    const std::wstring city = JsonFindString(hit, L"city");
    const std::wstring state = JsonFindString(hit, L"state");
    // "Austin" and "TX" give "Austin, TX". If either is missing, the other stands alone without
    // the comma.
    return city + (city.empty() || state.empty() ? L"" : L", ") + state;
}

}  // namespace

std::vector<StationSearchResult> ReadRadioBrowserStations(std::wstring_view answer) {
    std::vector<StationSearchResult> stations;
    for (const std::wstring_view hit : ScanJsonObjects(answer)) {
        StationSearchResult station{.name = JsonFindString(hit, L"name"),
                                    .url = FindStringOr(hit, L"url_resolved", L"url"),
                                    .info = JsonFindString(hit, L"country"),
                                    .codec = JsonFindString(hit, L"codec"),
                                    .bitrate = JsonFindInt(hit, L"bitrate"),
                                    .source = StationSource::kRadioBrowser};
        // A station needs a name to be listed and a URL to be played; the other fields may be
        // empty.
        if (!station.name.empty() && !station.url.empty()) stations.push_back(std::move(station));
    }
    return stations;
}

std::vector<std::wstring> ReadRadioBrowserCountries(std::wstring_view answer) {
    std::vector<std::wstring> countries;
    for (const std::wstring_view country : ScanJsonObjects(answer)) {
        if (std::wstring name = JsonFindString(country, L"name"); !name.empty()) countries.push_back(std::move(name));
    }
    return countries;
}

std::wstring FindAttributeValue(std::wstring_view element, std::wstring_view name) {
    const std::wstring opening = std::wstring(name) + L"=\"";
    // The opening quote is part of the search text, so the value starts right behind it: for
    // `bitrate`, the element bitrate="128" gives 128. The value comes back as written, with its
    // escapes; UnescapeName is a separate step.
    const auto start = element.find(opening);
    if (start == kNone) return {};
    element.remove_prefix(start + opening.size());
    const auto end = element.find(L'"');
    // Without a closing quote the value counts as missing.
    return end == kNone ? L"" : std::wstring(element.substr(0, end));
}

std::vector<StationSearchResult> ReadTuneInStations(std::wstring_view answer) {
    std::vector<StationSearchResult> stations;
    for (const std::wstring_view outline : ScanOutlines(answer)) {
        // Outlines that are not marked as audio are no stations and are passed over.
        if (outline.find(L"type=\"audio\"") == kNone) continue;
        StationSearchResult station{.name = UnescapeName(FindAttributeValue(outline, L"text")),
                                    .url = FindAttributeValue(outline, L"URL"),
                                    .info = FindAttributeValue(outline, L"subtext"),
                                    .bitrate = ParseInt(FindAttributeValue(outline, L"bitrate")),
                                    .source = StationSource::kTuneIn};
        if (!station.name.empty() && !station.url.empty()) stations.push_back(std::move(station));
    }
    return stations;
}

std::vector<StationSearchResult> ReadIHeartStations(std::wstring_view answer) {
    std::vector<StationSearchResult> stations;
    for (const std::wstring_view hit : ScanJsonObjects(FindIHeartList(answer))) {
        StationSearchResult station{.name = FindStringOr(hit, L"name", L"description"),
                                    .station_id = std::wstring(Trim(JsonFindValue(hit, L"id"))),
                                    .info = FindIHeartPlace(hit),
                                    .source = StationSource::kIHeart};
        const std::wstring callLetters = JsonFindString(hit, L"callLetters");
        // "WXYZ" and "The River" become "WXYZ - The River", while a name that already contains the
        // letters stays as it is. Empty letters are found in any name, so they add nothing.
        if (station.name.find(callLetters) == kNone) station.name.insert(0, callLetters + L" - ");
        // The id is required here in place of a URL, because the streams are looked up by it
        // later.
        if (!station.name.empty() && !station.station_id.empty()) stations.push_back(std::move(station));
    }
    return stations;
}

namespace {

std::vector<StreamOption> ReadIHeartStreams(std::wstring_view answer, std::span<const IHeartStreamKind> kinds) {
    const auto start = answer.find(L"\"streams\"");
    if (start == kNone) return {};
    std::vector<StreamOption> streams;
    for (const auto& [key, label] : kinds) {
        // Searches from "streams" onward, so a field of the same name earlier in the answer is not
        // taken.
        const std::wstring url = JsonFindString(answer.substr(start), key);
        // A URL that appears under two keys is kept once, with the label of the earlier kind.
        if (!url.empty() && std::ranges::count(streams, url, &StreamOption::url) == 0) streams.push_back({url, label});
    }
    return streams;
}

}  // namespace

std::vector<StreamOption> ReadIHeartStreams(std::wstring_view answer) {
    return ReadIHeartStreams(answer, kIHeartStreamKinds);
}

std::wstring ReadIHeartStreamUrl(std::wstring_view answer) {
    // Limits the automatic choice to the first four kinds, Shoutcast, secure Shoutcast, PLS and
    // HLS. The later ones appear only in the full list of streams.
    constexpr std::size_t kKindsOfOnePick = 4;
    const std::vector<StreamOption> streams =
        ReadIHeartStreams(answer, std::span(kIHeartStreamKinds).first(kKindsOfOnePick));
    return streams.empty() ? L"" : streams.front().url;
}

std::wstring DescribeStation(const StationSearchResult& station) {
    std::wstring line = station.name;
    if (!station.info.empty()) line += L" (" + station.info + L")";
    // Gives "Jazz FM (France) [128k]" for a station with everything known. A bitrate of 0 means
    // unknown and is left out.
    if (station.bitrate > 0) line += L" [" + std::to_wstring(station.bitrate) + L"k]";
    return line;
}
