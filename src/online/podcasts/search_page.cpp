/*
 * Searches the podcast directory and lets the user preview or subscribe to a hit. A search fills
 * g_podcastSearchResults and then the list box in the same order, and the other actions turn the
 * selected row back into an entry of that vector. The two must therefore change together.
 */
#include "online/podcasts/search_page.h"

#include "core/controls.h"
#include "core/speech_queue.h"
#include "online/podcasts/episode_list.h"
#include "online/podcasts/requests.h"
#include "online/podcasts/subscription_list.h"
#include "resources/podcast_ids.h"

namespace {

constexpr std::size_t kLongestSearchText = 255;

// Pointers from GetSelectedItem lead into this vector, so they end with the next search or
// clearing.
std::vector<PodcastSearchResult> g_podcastSearchResults;

}  // namespace

void ClearPodcastSearchResults(HWND dialog) {
    g_podcastSearchResults.clear();
    FillListBox(dialog, IDC_PODCAST_RESULTS, {});
}

void RunPodcastSearch(HWND dialog) {
    const std::wstring text = GetControlText(dialog, IDC_PODCAST_SEARCH_TEXT, kLongestSearchText);
    if (text.empty()) return;
    SpeakTranslated("Searching");
    // Cleared before the request, which blocks: rows of the last search would otherwise stay up
    // meanwhile and after a search without hits.
    ClearPodcastSearchResults(dialog);
    if (!SearchItunesPodcasts(text, g_podcastSearchResults)) return SpeakTranslated("No results");

    std::vector<std::wstring> lines;
    for (const PodcastSearchResult& result : g_podcastSearchResults) {
        // "Name - Artist", or the name alone when the artist is empty.
        lines.push_back(result.artist.empty() ? result.name : result.name + L" - " + result.artist);
    }
    FillListBox(dialog, IDC_PODCAST_RESULTS, lines);
    SelectListRow(dialog, IDC_PODCAST_RESULTS, 0);
    FocusControl(dialog, IDC_PODCAST_RESULTS);
    SpeakCounts("%d results", lines.size());
}

void PreviewSelectedPodcast(HWND dialog) {
    const PodcastSearchResult* result = GetSelectedItem(dialog, IDC_PODCAST_RESULTS, g_podcastSearchResults);
    if (!result) return;
    SpeakTranslated("Loading preview");
    std::wstring title;
    std::vector<PodcastEpisode> episodes;
    if (!FetchPodcastFeed(result->feed_url, title, episodes)) return SpeakTranslated("No episodes found");
    // front() needs at least one episode, which the true result of FetchPodcastFeed guarantees.
    PlayEpisodes({episodes.front()});
}

void SubscribeToSelectedPodcast(HWND dialog) {
    const PodcastSearchResult* result = GetSelectedItem(dialog, IDC_PODCAST_RESULTS, g_podcastSearchResults);
    if (!result) return SpeakTranslated("Select a podcast first");
    ReportSubscription(dialog, StoreSubscription(result->name, result->feed_url, result->image_url), "Subscribed");
}
