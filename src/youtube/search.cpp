/*
 * Runs a search through the Data API first and falls back to yt-dlp when that yields no results.
 * The caller's YouTubeSearch carries the state from page to page, and the token of the last page
 * tells which source can go on. Playlists go straight to yt-dlp.
 */
#include "youtube/search.h"

#include <windows.h>

#include "core/http.h"
#include "core/ytdlp_path.h"
#include "youtube/links.h"
#include "youtube/ytdlp.h"
#include "youtube/ytdlp_arguments.h"

namespace {

constexpr int kYtdlpPageSize = 50;
// Stands in for an API token, so that the next call knows that yt-dlp supplied the page before.
constexpr wchar_t kYtdlpPageToken[] = L"ytdlp";
constexpr std::size_t kLongestTracedOutput = 499;
constexpr ProcessLimits kListingLimits = {.silence = kLongestSilence};

void Trace(const std::wstring& line) { OutputDebugStringW((L"[YT] " + line + L'\n').c_str()); }

void TraceFlag(const std::wstring& name, bool value) { Trace(name + (value ? L": yes" : L": no")); }

// The body whatever the status: an error answer holds no items, and is read as no results.
std::wstring YouTubeHttpGet(const std::wstring& url) { return HttpGetText(url); }

YouTubePage SearchYouTubeApi(const YouTubeSearch& search) {
    // The empty page is what sends SearchYouTube on to yt-dlp.
    if (search.api_key.empty()) return {};
    return ReadApiAnswer(YouTubeHttpGet(MakeYouTubeApiUrl(search.query, search.api_key, search.page_token)));
}

std::vector<YouTubeResult> SearchYouTubeYtdlp(const std::wstring& query, int count) {
    const std::wstring arguments = MakeSearchArguments(query, count);
    Trace(L"Running: " + GetYtdlpPath() + L' ' + arguments);
    const std::wstring output = RunYtdlp(arguments, kListingLimits);
    Trace(L"Output length: " + std::to_wstring(output.size()));
    if (output.size() <= kLongestTracedOutput) Trace(L"Output: " + output);
    return ReadYtdlpLines(output);
}

YouTubePage LoadFirstYtdlpPage(YouTubeSearch& search) {
    YouTubePage page = {SearchYouTubeYtdlp(search.query, kYtdlpPageSize)};
    search.ytdlp_count = static_cast<int>(page.results.size());
    // A full 50 suggests that there is more. With 37 the token stays empty and the paging ends.
    if (search.ytdlp_count >= kYtdlpPageSize) page.next_page_token = kYtdlpPageToken;
    return page;
}

YouTubePage LoadFurtherYtdlpPage(YouTubeSearch& search) {
    // From 50 this asks for 100, and the answer starts again from the top, first 50 included.
    search.ytdlp_count += kYtdlpPageSize;
    YouTubePage page;
    for (YouTubeResult& result : SearchYouTubeYtdlp(search.query, search.ytdlp_count)) {
        // `second` is false for an id already in the set, which drops listed rows as well as
        // repeats within this answer.
        if (search.listed_ids.insert(result.video_id).second) page.results.push_back(std::move(result));
    }
    // When nothing new came, the search is exhausted or has failed, and asking for more stops
    // here.
    if (!page.results.empty()) page.next_page_token = kYtdlpPageToken;
    return page;
}

}  // namespace

YouTubePage SearchYouTube(YouTubeSearch& search) {
    const bool hasYtdlp = IsYtdlpAvailable();
    Trace(L"YouTubeSearch called");
    TraceFlag(L"HasApiKey", !search.api_key.empty());
    TraceFlag(L"IsYtdlpAvailable", hasYtdlp);

    if (YouTubePage page = SearchYouTubeApi(search); !page.results.empty()) {
        Trace(L"API search succeeded");
        return page;
    }
    if (hasYtdlp) {
        Trace(L"Trying yt-dlp search");
        if (search.page_token.empty()) return LoadFirstYtdlpPage(search);
        // An API token matches neither case: when a later API page brings nothing, the empty page
        // below ends the paging rather than yt-dlp starting from the top.
        if (search.page_token == kYtdlpPageToken) return LoadFurtherYtdlpPage(search);
    }
    Trace(L"No search method available");
    return {};
}

YouTubePage LoadYouTubePlaylist(const std::wstring& playlistId) {
    return {ReadYtdlpLines(RunYtdlp(MakePlaylistArguments(playlistId), kListingLimits))};
}
