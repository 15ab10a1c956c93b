/*
 * Brings tag texts into the forms that the sound layer hands out. Comments are gathered in a
 * TagList, where chapters can be added or renumbered; PackList then converts them to UTF-8 and
 * joins them into one string. FindInPackedList and StreamTitleFromComments read that packed form.
 * Names are compared without regard to ASCII case.
 */
#include "platform/sound/sources/bytes/tag_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace sound {
namespace {

// Windows-1252 differs from Latin-1 in the bytes 0x80 to 0x9F only.
constexpr std::u16string_view kWindows1252 = u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ";
// ToUtf8 uses byte - 0x80 as the index, so a lost character would shift those after it.
static_assert(kWindows1252.size() == 32);

bool IsUtf8(std::string_view text) {
    constexpr char32_t kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        // The leading ones of the first byte give the length; a single one marks a continuation
        // byte, which cannot come first. 0xC3 0xA9 has length 2 and gives 3 << 6 | 0x29 = 0xE9.
        const std::size_t length = std::countl_one(lead);
        if (length == 0) continue;
        if (length == 1 || length > 4 || text.size() - at < length - 1) return false;
        char32_t code = lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i, ++at) {
            if ((text[at] & 0xC0) != 0x80) return false;
            code = code << 6 | (text[at] & 0x3F);
        }
        // Turns down overlong forms (0xC0 0x80 gives 0, which is below 0x80), surrogates, and
        // values beyond the last code point.
        if (code < kLowestOfLength[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
    }
    return true;
}

// Three bytes are enough for 16 bits: 0x20AC becomes 0xE2 0x82 0xAC.
void AppendUtf8(std::string& text, char16_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
    } else {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
}

std::string ChapterName(int number) {
    char name[24];
    std::snprintf(name, sizeof name, "CHAPTER%03d", number);
    return name;
}

struct ChapterComment {
    std::uint16_t number;
    std::string rest;
};

// "CHAPTER000NAME=Intro" gives 0 and "NAME=Intro". Without digits, or with a number above 65535,
// the comment is not taken for a chapter.
std::optional<ChapterComment> ParseChapterComment(std::string_view comment) {
    constexpr std::string_view kPrefix = "chapter";
    if (AsciiLower(comment.substr(0, kPrefix.size())) != kPrefix) return {};
    std::uint16_t number = 0;
    const char* end = comment.data() + comment.size();
    const auto [rest, error] = std::from_chars(comment.data() + kPrefix.size(), end, number);
    if (error != std::errc()) return {};
    return ChapterComment{number, std::string(rest, end)};
}

}  // namespace

std::string ToUtf8(std::string_view text) {
    // One invalid byte has the whole text converted byte by byte, including sequences that were
    // valid.
    if (IsUtf8(text)) return std::string(text);
    std::string converted;
    for (const unsigned char byte : text) {
        AppendUtf8(converted, byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : byte);
    }
    return converted;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    }
    return lower;
}

std::string PackList(const TagList& list) {
    std::string packed;
    for (const std::string& entry : list) {
        // c_str() cuts the entry at its first zero. Empty texts are left out, since an empty one
        // ends the list.
        const std::string_view text = entry.c_str();
        if (!text.empty()) packed += ToUtf8(text) + '\0';
    }
    return packed + '\0';
}

std::string FindInPackedList(std::string_view packed, std::string_view prefix) {
    for (std::size_t end; (end = packed.find('\0')) != packed.npos; packed.remove_prefix(end + 1)) {
        const std::string_view entry = packed.substr(0, end);
        if (AsciiLower(entry.substr(0, prefix.size())) == prefix) return std::string(entry.substr(prefix.size()));
    }
    return {};
}

void AddChapter(TagList& comments, int number, double seconds, std::string_view title) {
    // Rounds to the nearest millisecond and stays within an int; 3725.5 seconds is written as
    // 01:02:05.500.
    const int ms = static_cast<int>(std::clamp(seconds * 1000 + 0.5, 0.0, 2e9));
    char time[32];
    std::snprintf(time, sizeof time, "=%02d:%02d:%02d.%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    comments.push_back(ChapterName(number) + time);
    if (!title.empty()) comments.push_back(ChapterName(number) + "NAME=" + std::string(title));
}

void NumberChaptersFromOne(TagList& comments) {
    // The 0 may stand anywhere, so the whole list is searched before anything changes. Then times
    // and names move up together: "chapter0=" becomes "CHAPTER001=".
    const bool fromZero = std::any_of(comments.begin(), comments.end(), [](const std::string& comment) {
        const auto chapter = ParseChapterComment(comment);
        return chapter && chapter->number == 0;
    });
    if (!fromZero) return;
    for (std::string& comment : comments) {
        if (const auto chapter = ParseChapterComment(comment)) {
            comment = ChapterName(chapter->number + 1) + chapter->rest;
        }
    }
}

std::string StreamTitleFromComments(std::string_view packed) {
    const std::string artist = FindInPackedList(packed, "artist=");
    const std::string title = FindInPackedList(packed, "title=");
    if (title.empty()) return {};
    return "StreamTitle='" + (artist.empty() ? title : artist + " - " + title) + "';";
}

}  // namespace sound
