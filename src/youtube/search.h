// Searches and playlist listings. They block, and share nothing, so any thread may run them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "youtube/results.h"

// Where a search stands.
struct YouTubeSearch {
    std::wstring query;
    std::wstring api_key;
    std::wstring page_token;  // the last page's; empty for the first page
    // yt-dlp has no pages: it is asked again for more, and what is listed already is dropped.
    int ytdlp_count;
    std::set<std::wstring> listed_ids;
};

// Through the Data API when there is a key, and through yt-dlp when that brings nothing; then `ytdlp_count` is brought
// up to date. A failure is an empty last page.
YouTubePage SearchYouTube(YouTubeSearch& search);
// The whole playlist at once; empty on failure.
YouTubePage LoadYouTubePlaylist(const std::wstring& playlistId);
