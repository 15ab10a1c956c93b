/*
 * Cuts a feed's text into items by substring search, turns the usable ones into episodes, and
 * words the list rows and the report on a request. ReadPodcastFeed walks forward through the text
 * and hands one item's slice at a time to ReadItem, which leaves a missing field empty. The
 * functions keep no state between calls.
 */
#include "online/podcasts/feed.h"

#include <algorithm>

#include "core/text.h"
#include "core/url.h"
#include "online/podcasts/markup.h"

namespace {

constexpr auto kNone = std::wstring_view::npos;
// The tag is left open so that an item with attributes is found too.
constexpr std::wstring_view kItemStart = L"<item";

// Empty when `start` is missing.
std::wstring_view TextFrom(std::wstring_view text, std::wstring_view start) {
    // A failed search gives npos, and substr throws for a position past the end. Clamped to the
    // size, it yields an empty view instead.
    return text.substr(std::min(text.find(start), text.size()));
}

// An episode's address goes into the playlist, which would as readily open a local file or log on to a stranger's
// network share, and which is saved with one entry per line.
bool IsSafeToPlay(std::wstring_view url) {
    // Tab, CR and LF are among the characters refused; a space passes this test.
    return IsWebUrl(url) && std::ranges::none_of(url, [](wchar_t c) { return c < L' '; });
}

// Only the part before the first item is searched. Otherwise a channel without a title of its own
// would take that of its first episode. A channel without items gives an empty title.
std::wstring FindChannelTitle(std::wstring_view text) {
    const auto channel = FindBetween(text, L"<channel", L"</channel>").value_or(L"");
    const auto firstItem = channel.find(kItemStart);
    return firstItem == kNone ? L"" : FindXmlElementText(channel.substr(0, firstItem), L"title");
}

PodcastEpisode ReadItem(std::wstring_view item) {
    return {.title = FindXmlElementText(item, L"title"),
            .description = FindXmlElementText(item, L"description"),
            .url = std::wstring(Trim(FindEnclosureUrl(item))),
            .pub_date = FindXmlElementText(item, L"pubDate"),
            .chapters_url = FindXmlAttribute(FindXmlTag(item, L"podcast:chapters"), L"url")};
}

std::wstring SummarizeDescription(std::wstring_view html) {
    constexpr std::size_t kLongest = 150;
    std::wstring text = StripHtml(html);
    // For blank text the search gives npos, and erasing that many characters empties the string,
    // so FormatEpisodeLine leaves out the dash.
    text.erase(0, text.find_first_not_of(L" \t\r\n"));
    // The three dots count towards the limit: a text of 151 characters is cut to 147 and the dots
    // bring it to 150.
    return text.size() > kLongest ? CutText(text, kLongest - 3) + L"..." : text;
}

}  // namespace

std::wstring FindEnclosureUrl(std::wstring_view item) {
    return FindXmlAttribute(FindXmlTag(item, L"enclosure"), L"url");
}

PodcastFeed ReadPodcastFeed(std::wstring_view text) {
    PodcastFeed feed;
    feed.title = FindChannelTitle(text);
    // After each item the text begins at its closing tag, which does not match kItemStart, so the
    // search moves on to the next item.
    for (text = TextFrom(text, kItemStart); !text.empty(); text = TextFrom(text, kItemStart)) {
        ++feed.item_tags;
        const auto end = text.find(L"</item>");
        // An item cut off at the end of the text has been counted by now but gives no episode.
        if (end == kNone) break;
        PodcastEpisode episode = ReadItem(text.substr(0, end));
        if (!episode.title.empty() && IsSafeToPlay(episode.url)) feed.episodes.push_back(std::move(episode));
        text.remove_prefix(end);
    }
    return feed;
}

std::wstring FormatEpisodeLine(const PodcastEpisode& episode) {
    constexpr std::size_t kDateLength = 11;
    std::wstring line = episode.title;
    const auto comma = episode.pub_date.find(L',');
    // In "Mon, 01 Jan 2024 08:00:00 GMT" the comma is at 3, so the 11 characters from 5 on are "01
    // Jan 2024". A date with no comma, or with too little after it, is left out of the line.
    if (comma != kNone && comma + 2 + kDateLength <= episode.pub_date.size()) {
        line += L" (" + episode.pub_date.substr(comma + 2, kDateLength) + L")";
    }
    const std::wstring summary = SummarizeDescription(episode.description);
    return summary.empty() ? line : line + L" - " + summary;
}

std::wstring FormatFeedDiagnostics(const std::wstring& url, const FeedDiagnostics& diagnostics) {
    std::wstring report = L"Feed URL:\r\n" + RemoveUrlLogin(url) + L"\r\n\r\nHTTP status: ";
    report += diagnostics.http_status != 0 ? std::to_wstring(diagnostics.http_status) : L"(not reached)";
    // The error text joins the network error's line if there is such a code, and gets a line of
    // its own if not.
    if (diagnostics.net_error != 0) {
        report += L"\r\nNetwork error: " + std::to_wstring(diagnostics.net_error);
        if (!diagnostics.error.empty()) report += L" - " + diagnostics.error;
    } else if (!diagnostics.error.empty()) {
        report += L"\r\nError: " + diagnostics.error;
    }
    report += L"\r\nBytes received: " + std::to_wstring(diagnostics.bytes_received);
    report += L"\r\n<item> tags in XML: " + std::to_wstring(diagnostics.item_tags);
    report += L"\r\nEpisodes extracted (had audio URL + title): " + std::to_wstring(diagnostics.episodes_extracted);
    if (diagnostics.preview.empty()) return report;
    // Everything is brought to LF first. Replacing LF directly would turn an existing CR LF into
    // CR CR LF.
    const std::wstring preview = ReplaceAll(ReplaceAll(diagnostics.preview, L"\r\n", L"\n"), L"\n", L"\r\n");
    return report + L"\r\n\r\nResponse preview (first 400 chars):\r\n" + preview;
}
