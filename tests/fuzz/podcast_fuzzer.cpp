// Feeds, OPML files, search answers and chapter files, and the lines and file names that are made from them.
#include <cstdint>
#include <cstdlib>

#include "core/text.h"
#include "online/podcasts/episode_names.h"
#include "online/podcasts/feed.h"
#include "online/podcasts/json_answers.h"
#include "online/podcasts/markup.h"
#include "online/podcasts/opml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = Utf8ToWide({reinterpret_cast<const char*>(data), size});
    for (const PodcastEpisode& episode : ReadPodcastFeed(text).episodes) {
        FormatEpisodeLine(episode);
        HtmlToPlainText(episode.description);
        const std::wstring name = MakeEpisodeStem(episode.title, L"C:\\Podcasts") + GetUrlFileExtension(episode.url);
        // Stem and extension count together towards the 200 characters. Neither may bring in a
        // path separator, another character that Windows forbids in names, or a line feed.
        if (name.size() > 200 || name.find_first_of(L"\\/:*?\"<>|\n") != name.npos) std::abort();
    }
    const std::vector<OpmlFeed> feeds = ParseOpml(text);
    // What is written must read back without feeds that were not there: text that broke out of its
    // markup could show up as an extra one. Fewer feeds are accepted.
    if (ParseOpml(Utf8ToWide(FormatOpml(feeds))).size() > feeds.size()) std::abort();
    ParsePodcastSearchResults(text);
    ParsePodcastChapters(text);
    return 0;
}
