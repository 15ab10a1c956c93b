/*
 * Carries subscriptions between OPML files and the program's own list. Import parses the chosen
 * file, stores its feeds one by one, reloads the list and speaks how many were stored and skipped;
 * export writes out g_podcastSubscriptions. Cancelling the file dialog ends either one without a
 * word.
 */
#include "online/podcasts/opml_files.h"

#include "core/file_dialogs.h"
#include "core/files.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "online/podcasts/opml.h"
#include "online/podcasts/requests.h"
#include "online/podcasts/subscription_list.h"

namespace {

// 10 times 1,048,576, or 10,485,760, given to ReadWholeFile as its limit.
constexpr std::uint32_t kLargestOpmlFile = 10 << 20;

const FileFilter kAllFiles = {L"All Files (*.*)", L"*.*"};

// A file that cannot be read counts as empty, so the user hears the same message as for a file
// without feeds.
std::vector<OpmlFeed> ReadOpmlFeeds(const std::wstring& path) {
    return ParseOpml(Utf8ToWide(ReadWholeFile(path, kLargestOpmlFile).value_or("")));
}

// The feed is taken by value because its title may be filled in here. A feed without one is
// fetched for its title alone, and the episodes are thrown away. The outcome of the fetch is not
// checked, so StoreSubscription may still be given an empty title.
bool Import(OpmlFeed feed) {
    std::vector<PodcastEpisode> episodes;
    if (feed.title.empty()) FetchPodcastFeed(feed.url, feed.title, episodes);
    return StoreSubscription(feed.title, feed.url);
}

}  // namespace

void ImportOpmlSubscriptions(HWND dialog) {
    const std::wstring path = ChooseFileToOpen({.owner = dialog,
                                                .filters = {{L"OPML Files (*.opml;*.xml)", L"*.opml;*.xml"}, kAllFiles},
                                                .title = Translate("Import OPML")});
    if (path.empty()) return;
    const std::vector<OpmlFeed> feeds = ReadOpmlFeeds(path);
    if (feeds.empty()) return SpeakTranslated("No feeds found in file");

    SpeakTranslated("Importing feeds");
    // Stays in place until the function returns, and so spans all the fetches below.
    const BlockingWork blocking;
    std::size_t imported = 0;
    // Each success adds 1, and a failure does not stop the rest. With 5 feeds of which 3 are
    // stored, 2 are reported as skipped.
    for (const OpmlFeed& feed : feeds) imported += Import(feed);
    LoadSubscriptionsList(dialog);
    const std::size_t skipped = feeds.size() - imported;
    SpeakCounts(skipped > 0 ? "Imported %d feeds, %d skipped" : "Imported %d feeds", imported, skipped);
}

void ExportOpmlSubscriptions(HWND dialog) {
    if (g_podcastSubscriptions.empty()) return SpeakTranslated("No subscriptions to export");
    const std::wstring path = ChooseFileToSave({.owner = dialog,
                                                .filters = {{L"OPML Files (*.opml)", L"*.opml"}, kAllFiles},
                                                .title = Translate("Export OPML"),
                                                .initial_name = L"podcasts.opml"},
                                               L"opml");
    if (path.empty()) return;

    std::vector<OpmlFeed> feeds;
    for (const PodcastSubscription& each : g_podcastSubscriptions) feeds.push_back({each.name, each.feed_url});
    if (!WriteWholeFile(path, FormatOpml(feeds))) return SpeakTranslated("Failed to create file");
    SpeakCounts("Exported %d subscriptions", feeds.size());
}
