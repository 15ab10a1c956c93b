// The two JSON answers that podcasts need: the directory's search hits, and an episode's chapters file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "playback/chapter.h"

struct PodcastSearchResult {
    std::wstring name;
    std::wstring feed_url;
    std::wstring image_url;  // always empty: nothing shows a picture
    std::wstring artist;
};

// The hits that have a name and a feed.
std::vector<PodcastSearchResult> ParsePodcastSearchResults(std::wstring_view answer);
// In the order of the file.
std::vector<Chapter> ParsePodcastChapters(std::wstring_view answer);
