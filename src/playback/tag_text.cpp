/*
 * Cuts tag texts into values without touching the sound library. SplitTagList turns a raw block
 * into views, the two finders search those views for a name, and GetMetaTagValue pulls one key out
 * of a station's line. SplitStreamTitle then parts such a title into artist and title, and
 * JoinSongName puts them together again.
 */
#include "playback/tag_text.h"

#include <algorithm>
#include <optional>

#include "core/text.h"

namespace {

// Null means that the marker is missing; a marker at the very end gives an empty view instead.
std::optional<std::string_view> After(std::string_view text, std::string_view marker) {
    const auto at = text.find(marker);
    return at == text.npos ? std::nullopt : std::optional(text.substr(at + marker.size()));
}

// From `opening`, which ends in a double quote, to the next one.
std::string FindQuoted(std::string_view text, std::string_view opening) {
    const std::string_view rest = After(text, opening).value_or("");
    const auto end = rest.find('"');
    // Without a closing quote the value counts as absent, so a cut-off text is never returned.
    return end == rest.npos ? "" : std::string(rest.substr(0, end));
}

// What follows the name and its separator.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view name, char separator) {
    // The size test comes first, since it makes line[name.size()] a valid index. "artist=" still
    // passes and has an empty value.
    if (line.size() <= name.size() || line[name.size()] != separator || !StartsWithNoCase(line, name))
        return std::nullopt;
    return line.substr(name.size() + 1);
}

// Some stations send their playout system's fields instead of a plain title.
SongName ParseQuotedStreamTitle(std::string_view text) {
    constexpr std::string_view kTextMarker = " - text=\"";
    if (const auto at = text.find(kTextMarker); at != text.npos) {
        return {std::string(text.substr(0, at)), FindQuoted(text, kTextMarker)};
    }
    if (!After(text, "title=\"")) return {};
    return {FindQuoted(text, "artist=\""), FindQuoted(text, "title=\"")};
}

}  // namespace

TagList SplitTagList(const char* list) {
    TagList texts;
    // The views point into `list`, so they live only as long as it does. Each step skips the text
    // and its zero.
    for (; list && *list != '\0'; list += texts.back().size() + 1) texts.emplace_back(list);
    return texts;
}

std::string FindNameValueTag(const TagList& list, std::string_view name) {
    for (const std::string_view text : list) {
        if (const auto value = ValueOf(text, name, '=')) return std::string(*value);
    }
    return {};
}

std::string GetHeaderTagValue(const TagList& headers, std::string_view name) {
    for (std::string_view lines : headers) {
        while (!lines.empty()) {
            auto value = ValueOf(TakeUntil(lines, '\n'), name, ':');
            if (!value) continue;
            // For a value of nothing but spaces the search gives npos, and min turns that into the
            // whole length, as remove_prefix must not go past the end.
            value->remove_prefix(std::min(value->find_first_not_of(' '), value->size()));
            return std::string(TakeUntil(*value, '\r'));
        }
    }
    return {};
}

std::string GetMetaTagValue(std::string_view meta, std::string_view key) {
    if (const auto rest = After(meta, std::string(key) + "='")) {
        // Looks for the quote together with the semicolon, so an apostrophe inside stays: 'Don't
        // Stop'; gives Don't Stop.
        if (const auto end = rest->find("';"); end != rest->npos) return std::string(rest->substr(0, end));
        if (rest->ends_with('\'')) return std::string(rest->substr(0, rest->size() - 1));
    }
    return FindQuoted(meta, std::string(key) + "=\"");
}

SongName SplitStreamTitle(std::string_view streamTitle) {
    // Has to come before the dash: Abba - text="Waterloo" would otherwise get text="Waterloo" as
    // its title.
    if (SongName quoted = ParseQuotedStreamTitle(streamTitle); !quoted.artist.empty() || !quoted.title.empty())
        return quoted;
    const auto dash = streamTitle.find(" - ");
    if (dash == streamTitle.npos) return {"", std::string(streamTitle)};
    // Only the first dash splits: "A - B - C" is artist "A" and title "B - C".
    return {std::string(streamTitle.substr(0, dash)), std::string(streamTitle.substr(dash + 3))};
}

std::string JoinSongName(const SongName& song) {
    return song.artist.empty() || song.title.empty() ? song.title : song.artist + " - " + song.title;
}
