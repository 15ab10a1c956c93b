/*
 * Converts a list of feeds to and from OPML text, in memory only. ParseOpml takes the outline tags
 * one after another without regard to nesting, and FormatOpml writes a flat list with its
 * attribute values escaped.
 */
#include "online/podcasts/opml.h"

#include "core/text.h"
#include "online/podcasts/markup.h"

namespace {

// The second name is tried when the first is missing or empty. The search is case-sensitive, which
// is why xmlUrl and xmlurl are both asked for.
std::wstring FindEitherAttribute(std::wstring_view element, std::wstring_view usual, std::wstring_view other) {
    std::wstring value = FindXmlAttribute(element, usual);
    return value.empty() ? FindXmlAttribute(element, other) : value;
}

std::wstring EscapeAttribute(std::wstring_view value) {
    // The ampersand has to come first. Later, it would also catch those that the other
    // replacements bring in, and "<" would end up as "&amp;lt;".
    std::wstring escaped = ReplaceAll(value, L"&", L"&amp;");
    escaped = ReplaceAll(escaped, L"<", L"&lt;");
    escaped = ReplaceAll(escaped, L">", L"&gt;");
    return ReplaceAll(escaped, L"\"", L"&quot;");
}

}  // namespace

std::vector<OpmlFeed> ParseOpml(std::wstring_view text) {
    std::vector<OpmlFeed> feeds;
    while (const auto element = FindBetween(text, L"<outline", L">")) {
        std::wstring url = FindEitherAttribute(*element, L"xmlUrl", L"xmlurl");
        if (!url.empty()) feeds.push_back({FindEitherAttribute(*element, L"text", L"title"), std::move(url)});
        // The element is a view into the text, so the pointers tell how much to drop. The rest
        // begins with the tag's ">", and each round therefore moves forward.
        text.remove_prefix(element->data() + element->size() - text.data());
    }
    return feeds;
}

std::string FormatOpml(const std::vector<OpmlFeed>& feeds) {
    std::wstring text =
        L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        L"<opml version=\"2.0\">\n"
        L"  <head>\n"
        L"    <title>Lirabel Podcast Subscriptions</title>\n"
        L"  </head>\n"
        L"  <body>\n";
    for (const OpmlFeed& feed : feeds) {
        text += L"    <outline type=\"rss\" text=\"" + ReplaceAll(EscapeAttribute(feed.title), L"'", L"&apos;") +
                L"\" xmlUrl=\"" + EscapeAttribute(feed.url) + L"\"/>\n";
    }
    return std::string(kUtf8Mark) + WideToUtf8(text + L"  </body>\n</opml>\n");
}
