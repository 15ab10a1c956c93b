/*
 * Holds the rows of the YouTube dialog and the point its search has reached, in globals without a
 * lock. A further page comes from a blocking call, or from a worker that gets a copy of that state
 * and posts its request back as a message. Both ways end in AppendPage, so the latest page's token
 * decides whether more can be loaded.
 */
#include "youtube/result_list.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "resources/ids.h"
#include "resources/youtube_ids.h"
#include "youtube/search.h"
#include "youtube/worker.h"

namespace {

constexpr char kNothingFound[] = "No results or search failed";

// The worker has only this, and nothing of the state below.
struct YouTubeLoadMoreRequest {
    HWND dialog;
    int selection_index;
    unsigned list_number;
    YouTubeSearch search;
    YouTubePage page = {};
};

std::vector<YouTubeResult> g_youtubeResults;
std::wstring g_youtubeQuery;
std::wstring g_youtubePageToken;
// Outlives a change of list: the first yt-dlp page overwrites it, and only further yt-dlp pages
// build on it.
int g_youtubeYtdlpCount = 0;
// A page of the present list is being loaded in the background.
bool g_youtubeLoadMoreBusy = false;
// Changes with each new list, so that a late page of an earlier one is known as such.
unsigned g_listNumber = 0;

YouTubeSearch CopySearchState() {
    YouTubeSearch search = {g_youtubeQuery, g_youtubeApiKey, g_youtubePageToken, g_youtubeYtdlpCount, {}};
    for (const YouTubeResult& result : g_youtubeResults) search.listed_ids.insert(result.video_id);
    return search;
}

// A failed page brings an empty token, so appending it ends the paging and disables the button.
void AppendPage(HWND dialog, const YouTubePage& page) {
    g_youtubeResults.insert(g_youtubeResults.end(), page.results.begin(), page.results.end());
    g_youtubePageToken = page.next_page_token;
    FillYouTubeResultsList(dialog);
}

// The number of new results.
std::size_t LoadNextPage(HWND dialog) {
    const BlockingWork searching;
    YouTubeSearch search = CopySearchState();
    const YouTubePage page = SearchYouTube(search);
    // The search worked on a copy. Without this a count raised from 50 to 100 would be lost, and
    // the next page would ask for 100 again.
    g_youtubeYtdlpCount = search.ytdlp_count;
    AppendPage(dialog, page);
    return page.results.size();
}

bool CanLoadMore() { return !g_youtubeLoadMoreBusy && !g_youtubePageToken.empty(); }

void YouTubeLoadMoreThreadProc(std::unique_ptr<YouTubeLoadMoreRequest> request) {
    request->page = SearchYouTube(request->search);
    // Read out first, since the order in which arguments are evaluated is not fixed and `request`
    // is given away in the same call.
    HWND dialog = request->dialog;
    PostOwned(dialog, WM_YOUTUBE_MORE_LOADED, std::move(request));
}

void StartYouTubeLoadMore(HWND dialog, int selectionIndex) {
    if (!CanLoadMore()) return;
    auto request = std::make_unique<YouTubeLoadMoreRequest>(
        YouTubeLoadMoreRequest{dialog, selectionIndex, g_listNumber, CopySearchState()});
    g_youtubeLoadMoreBusy = StartWorker(YouTubeLoadMoreThreadProc, std::move(request));
    if (g_youtubeLoadMoreBusy) SpeakTranslated("Loading more");
}

}  // namespace

void ForgetYouTubeResults() {
    g_youtubeResults.clear();
    g_youtubeQuery.clear();
    g_youtubePageToken.clear();
    g_youtubeLoadMoreBusy = false;
    // A load still running carries the old number, so its page is dropped on arrival and the busy
    // flag can be cleared at once.
    ++g_listNumber;
}

void FillYouTubeResultsList(HWND dialog) {
    std::vector<std::wstring> rows;
    for (const YouTubeResult& result : g_youtubeResults) rows.push_back(DescribeYouTubeResult(result));
    FillListBox(dialog, IDC_YOUTUBE_RESULTS, rows);
    EnableControl(dialog, IDC_YOUTUBE_LOAD_MORE, !g_youtubePageToken.empty());
}

std::optional<YouTubeResult> GetSelectedYouTubeResult(HWND dialog) {
    const YouTubeResult* result = GetSelectedItem(dialog, IDC_YOUTUBE_RESULTS, g_youtubeResults);
    return result ? std::optional(*result) : std::nullopt;
}

void ListYouTubeSearch(HWND dialog, const std::wstring& query) {
    g_youtubeQuery = query;
    SpeakTranslated("Searching");
    // Relies on ForgetYouTubeResults having run: a token left over would be sent along with the
    // new query.
    const std::size_t count = LoadNextPage(dialog);
    count > 0 ? SpeakCounts("%d results", count) : SpeakTranslated(kNothingFound);
}

void ListYouTubePlaylist(HWND dialog, const std::wstring& playlistId) {
    const BlockingWork listing;
    AppendPage(dialog, LoadYouTubePlaylist(playlistId));
    SpeakTranslated(g_youtubeResults.empty() ? kNothingFound : "Playlist loaded");
}

void LoadMoreYouTubeResults(HWND dialog) {
    // A background load starts from the same token, so running both would add the same page twice.
    if (!CanLoadMore()) return;
    SpeakTranslated("Loading more");
    SpeakCounts("%d more loaded", LoadNextPage(dialog));
}

void OnYouTubeSelectionChanged(HWND dialog) {
    const int row = GetListSelection(dialog, IDC_YOUTUBE_RESULTS);
    // With no rows the right side is -1, so a missing selection must be ruled out first.
    if (row >= 0 && row == std::ssize(g_youtubeResults) - 1) StartYouTubeLoadMore(dialog, row);
}

void OnYouTubeMoreLoaded(HWND dialog, LPARAM posted) {
    const auto request = TakePosted<YouTubeLoadMoreRequest>(posted);
    // Leaves the busy flag alone for a late page, as it may now stand for the newer list's load.
    if (!request || request->list_number != g_listNumber) return;
    g_youtubeLoadMoreBusy = false;
    g_youtubeYtdlpCount = request->search.ytdlp_count;
    AppendPage(dialog, request->page);
    // If row 49 of 50 started the load, it is selected again among the 100 and is no longer the
    // last.
    SelectListRow(dialog, IDC_YOUTUBE_RESULTS, request->selection_index);
    if (!request->page.results.empty()) SpeakCounts("%d more loaded", request->page.results.size());
}
