/*
 * Downloads the selected episodes or all of them, and says what happens. Both commands go through
 * DownloadEpisodes, which checks its input, has the paths planned and hands the requests to the
 * download manager. The subscriptions, the episode list and the settings are read from globals.
 */
#include "online/podcasts/episode_downloads.h"

#include <algorithm>

#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "online/podcasts/download_plan.h"
#include "online/podcasts/episode_list.h"
#include "online/podcasts/episode_names.h"
#include "online/podcasts/subscription_list.h"

namespace {

enum class Choice { kSelected, kAll };

// Gives the feed a subfolder if the settings ask for it. Without a known subscription, or when
// nothing usable is left of its name, the files go straight into the downloads folder.
std::wstring PrepareFolder() {
    const auto feed = std::ranges::find(g_podcastSubscriptions, g_currentSubscriptionId, &PodcastSubscription::id);
    if (!g_organizeByFeed || feed == g_podcastSubscriptions.end()) return g_downloadsPath;
    const std::wstring name = SanitizeFileName(feed->name);
    if (name.empty()) return g_downloadsPath;
    const std::wstring folder = JoinPath(g_downloadsPath, name);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void DownloadEpisodes(const std::vector<PodcastEpisode>& episodes, Choice choice) {
    const bool selected = choice == Choice::kSelected;
    if (episodes.empty()) return SpeakTranslated(selected ? "No episode selected" : "No episodes loaded");
    // Must come before PrepareFolder, which builds on this path.
    if (g_downloadsPath.empty()) return SpeakTranslated("Please set a downloads folder in Options");

    DownloadManager& manager = GetDownloadManager();
    // The unfinished downloads are passed along because their files may not be on disk yet,
    // although their names are taken.
    const auto [requests, skipped] = PlanEpisodeDownloads(episodes, PrepareFolder(), manager.ListUnfinished());
    if (requests.empty()) {
        SpeakTranslated(selected ? "All selected episodes already downloaded" : "No episodes to download");
    } else if (selected && requests.size() == 1) {
        manager.EnqueueDownload(requests[0].url, requests[0].path, requests[0].title);
        SpeakTranslated("Downloading");
    } else {
        manager.EnqueueDownloads(requests);
        // With ten episodes and three files already there, this says seven downloading and three
        // skipped.
        SpeakCounts(skipped > 0 ? "Downloading %d episodes, %d skipped" : "Downloading %d episodes", requests.size(),
                    skipped);
    }
}

}  // namespace

void DownloadSelectedEpisodes(HWND dialog) { DownloadEpisodes(GetSelectedEpisodes(dialog), Choice::kSelected); }

void DownloadAllEpisodes(HWND /*dialog*/) { DownloadEpisodes(g_podcastEpisodes, Choice::kAll); }
