// What an RSS feed's text says, and the texts that are made from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PodcastEpisode {
    std::wstring title;        // never empty
    std::wstring description;  // usually HTML
    std::wstring url;          // always http or https
    std::wstring pub_date;     // as written: "Mon, 01 Jan 2024 08:00:00 GMT"
    std::wstring chapters_url;
};

struct PodcastFeed {
    std::wstring title;
    std::vector<PodcastEpisode> episodes;
    int item_tags = 0;  // also counts the items that gave no episode
};

// An item needs a title and an enclosure on the web to become an episode.
PodcastFeed ReadPodcastFeed(std::wstring_view text);
std::wstring FindEnclosureUrl(std::wstring_view item);

// "Title (01 Jan 2024) - The beginning of the description..."
std::wstring FormatEpisodeLine(const PodcastEpisode& episode);

// How far one feed request came.
struct FeedDiagnostics {
    std::uint32_t http_status = 0;  // 0: no response
    std::uint32_t net_error = 0;
    std::wstring error;
    std::size_t bytes_received = 0;
    int item_tags = 0;
    int episodes_extracted = 0;
    std::wstring preview;
};

// In English and without the URL's login: it is meant to be passed on to whoever can mend the feed.
std::wstring FormatFeedDiagnostics(const std::wstring& url, const FeedDiagnostics& diagnostics);
