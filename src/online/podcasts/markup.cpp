/*
 * Finds pieces of XML and HTML by substring search and turns them into plain text. FindBetween and
 * FindXmlTag return views into the caller's text, which must outlive them; the functions that
 * decode return strings of their own. HtmlToPlainText builds on StripHtml and must turn the tags
 * that mean a line break into line feeds before StripHtml removes them.
 */
#include "online/podcasts/markup.h"

#include "core/entities.h"
#include "core/text.h"

namespace {

constexpr auto kNone = std::wstring_view::npos;

// Anything before the opening mark or after the last closing one is dropped. A section that is
// never closed is returned unchanged, mark included.
std::wstring_view UnwrapCdata(std::wstring_view content) {
    constexpr std::wstring_view kOpen = L"<![CDATA[";
    const auto open = content.find(kOpen);
    if (open == kNone) return content;
    const auto inner = content.substr(open + kOpen.size());
    const auto close = inner.rfind(L"]]>");
    return close == kNone ? content : inner.substr(0, close);
}

// A tag runs from `start` to the next ">". One that never ends stays as text.
std::wstring ReplaceTags(std::wstring_view html, std::wstring_view start, std::wstring_view replacement) {
    std::wstring text;
    text.reserve(html.size());
    // Each round drops what it has copied, so no part of the text is searched from the start
    // again.
    for (auto open = html.find(start); open != kNone; open = html.find(start)) {
        const auto close = html.find(L'>', open);
        if (close == kNone) break;
        text.append(html.substr(0, open)).append(replacement);
        html.remove_prefix(close + 1);
    }
    return text.append(html);
}

// Counts line feeds in a row and drops those after the second: four LFs in a row come out as two
// CR LFs. An LF that already follows a CR gets no second one.
std::wstring TidyLineEnds(std::wstring_view text) {
    std::wstring tidy;
    int lineFeeds = 0;
    for (const wchar_t c : text) {
        lineFeeds = c == L'\n' ? lineFeeds + 1 : 0;
        if (lineFeeds > 2) continue;
        if (c == L'\n' && !tidy.ends_with(L'\r')) tidy += L'\r';
        tidy += c;
    }
    return tidy;
}

}  // namespace

// A missing mark gives nullopt, while two marks with nothing between them give an empty view.
// ParseOpml relies on the difference to tell an empty outline from the end of the list.
std::optional<std::wstring_view> FindBetween(std::wstring_view text, std::wstring_view open, std::wstring_view close) {
    const auto start = text.find(open);
    if (start == kNone) return std::nullopt;
    text.remove_prefix(start + open.size());
    const auto end = text.find(close);
    if (end == kNone) return std::nullopt;
    return text.substr(0, end);
}

std::wstring_view FindXmlTag(std::wstring_view text, std::wstring_view tag) {
    const auto start = text.find(L"<" + std::wstring(tag));
    if (start == kNone) return {};
    text.remove_prefix(start);
    // Holds the quote that opened the current attribute value, or 0 outside one. In url="a>b" the
    // ">" is thus passed over. A tag that never ends gives the rest of the text.
    wchar_t quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (quote != 0) {
            if (text[i] == quote) quote = 0;
        } else if (text[i] == L'"' || text[i] == L'\'') {
            quote = text[i];
        } else if (text[i] == L'>') {
            return text.substr(0, i);
        }
    }
    return text;
}

std::wstring FindXmlElementText(std::wstring_view text, std::wstring_view tag) {
    const std::wstring name(tag);
    const auto start = text.find(L"<" + name);
    if (start == kNone) return {};
    // The first ">" ends the opening tag, so its attributes do not get into the content.
    const auto content = FindBetween(text.substr(start), L">", L"</" + name + L">");
    return content ? DecodeXmlEntities(UnwrapCdata(*content)) : L"";
}

std::wstring FindXmlAttribute(std::wstring_view text, std::wstring_view name) {
    for (const wchar_t* quote : {L"\"", L"'"}) {
        const std::wstring open = std::wstring(name) + L"=" + quote;
        // Once an opening double quote is found, single quotes are not tried: a value that never
        // closes comes back empty.
        if (text.find(open) != kNone) return DecodeXmlEntities(FindBetween(text, open, quote).value_or(L""));
    }
    return {};
}

std::wstring StripHtml(std::wstring_view html) {
    std::wstring text = ReplaceTags(html, L"<", L"");
    // Decoding waits until the tags are gone, or an escaped less-than sign in the text would be
    // taken for the start of a tag.
    DecodeEntity(text, L"&nbsp;", L' ');
    DecodeDelimiters(text);
    return text;
}

std::wstring HtmlToPlainText(std::wstring_view html) {
    std::wstring text = ReplaceTags(html, L"<br", L"\n");
    // A closed paragraph gives two line feeds, which leave one empty line before the next; a
    // closed div gives one.
    text = StripHtml(ReplaceAll(ReplaceAll(text, L"</p>", L"\n\n"), L"</div>", L"\n"));
    DecodeEntity(text, L"&#39;", L'\'');
    return TidyLineEnds(text);
}
