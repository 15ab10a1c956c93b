#include "online/radio/stream_resolution.h"

#include <algorithm>

#include "core/http.h"
#include "core/text.h"
#include "online/radio/station_services.h"
#include "online/radio/stream_playlist.h"

namespace {

constexpr int kMostPlaylistLevels = 3;
constexpr wchar_t kOnlyStreamLabel[] = L"Stream";

// Empty for what is no playlist: a URL that names the stream itself is then played as it stands. Only the start of a
// long one is read, which is where its streams are.
std::string FetchPlaylist(const std::wstring& url) {
    constexpr TextLimits kPlaylistLimits = {
        .max_bytes = 64 << 10, .take_start = true, .no_text = NoTextSign::kZeroByte};
    return WideToUtf8(HttpGetText(url, nullptr, kPlaylistLimits));
}

// A playlist is followed to its stream. One that cannot be followed stays as it is, for the player to try.
std::wstring FollowPlaylist(std::wstring url) {
    if (!IsPlaylistUrl(url)) return url;
    std::wstring stream = ResolvePlaylistUrl(url);
    return stream.empty() ? url : stream;
}

}  // namespace

std::wstring ResolvePlaylistUrl(std::wstring url) {
    for (int level = 0; level < kMostPlaylistLevels; ++level) {
        const std::string body = FetchPlaylist(url);
        if (IsHlsPlaylist(body)) break;
        url = ParsePlaylistFirstStream(body);
        if (!IsPlaylistUrl(url)) break;
    }
    return url;
}

std::vector<StreamOption> FetchPlaylistEntries(const std::wstring& url) {
    const std::string body = FetchPlaylist(url);
    if (IsHlsPlaylist(body)) return {{url, kOnlyStreamLabel}};
    std::vector<StreamOption> entries = ParsePlaylistEntries(body);
    if (entries.size() == 1 && IsPlaylistUrl(entries.front().url)) {
        const std::string inner = FetchPlaylist(entries.front().url);
        if (IsHlsPlaylist(inner)) return entries;
        entries = ParsePlaylistEntries(inner);
    }

    std::vector<StreamOption> streams;
    for (const StreamOption& entry : entries) {
        if (!IsPlaylistUrl(entry.url) && std::ranges::count(streams, entry.url, &StreamOption::url) == 0) {
            streams.push_back(entry);
        }
    }
    return streams;
}

std::wstring ResolveStationStreamUrl(const StationSearchResult& station) {
    std::wstring url = station.source == StationSource::kTuneIn   ? ResolvePlaylistUrl(station.url)
                       : station.source == StationSource::kIHeart ? GetIHeartStreamUrl(station.station_id)
                                                                  : station.url;
    url = FollowPlaylist(std::move(url));
    // The player takes anything else for a path, and a stranger must not send it to a file or a network share.
    return IsStreamUrl(url) ? url : L"";
}

std::vector<StreamOption> GetStationStreamOptions(const StationSearchResult& station) {
    if (station.source == StationSource::kRadioBrowser) {
        std::wstring url = ResolveStationStreamUrl(station);
        if (url.empty()) return {};
        return {{std::move(url), kOnlyStreamLabel}};
    }
    std::vector<StreamOption> options = station.source == StationSource::kTuneIn
                                            ? FetchPlaylistEntries(station.url)
                                            : GetIHeartStreamOptions(station.station_id);
    for (StreamOption& option : options) option.url = FollowPlaylist(std::move(option.url));
    std::erase_if(options, [](const StreamOption& option) { return !IsStreamUrl(option.url); });
    return options;
}
