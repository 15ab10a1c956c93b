#include "playback/chapter_tags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "core/text.h"
#include "playback/id3.h"

namespace {

Chapter MakeChapter(double start, const std::string& title, std::size_t number) {
    return {start, title.empty() ? L"Chapter " + std::to_wstring(number) : Utf8ToWide(title)};
}

// "h:m:s", "m:s" or "s"; the seconds may have a fraction.
double ParseChapterTime(std::string_view text) {
    double seconds = 0;
    for (int field = 0; field < 3 && !text.empty(); ++field) {
        seconds = seconds * 60 + std::strtod(std::string(TakeUntil(text, ':')).c_str(), nullptr);
    }
    return std::isfinite(seconds) ? seconds : 0;
}

std::string FindChapterTitle(std::string_view embedded, int version) {
    for (const Id3Frame& frame : ListEmbeddedId3Frames(embedded, version)) {
        if (frame.id != "TIT2" || frame.data.size() < 2) continue;
        return frame.data.front() == '\0' ? DecodeUtf8OrLatin1(frame.data.substr(1)) : DecodeId3TextFrame(frame.data);
    }
    return {};
}

}  // namespace

std::vector<Chapter> ReadVorbisChapters(const TagList& comments) {
    constexpr std::string_view kPrefix = "CHAPTER";
    struct Entry {
        double start = 0;
        std::string name;
    };

    std::map<int, Entry> entries;
    for (const std::string_view comment : comments) {
        if (!StartsWithNoCase(comment, kPrefix)) continue;
        const char* end = comment.data() + comment.size();
        int number = 0;
        const std::string_view rest(std::from_chars(comment.data() + kPrefix.size(), end, number).ptr, end);
        if (number <= 0) continue;
        if (rest.starts_with('=')) entries[number].start = ParseChapterTime(rest.substr(1));
        if (StartsWithNoCase(rest, "NAME=")) entries[number].name = rest.substr(5);
    }

    std::vector<Chapter> chapters;
    for (const auto& [number, entry] : entries) {
        if (entry.start > 0 || number == 1) chapters.push_back(MakeChapter(entry.start, entry.name, number));
    }
    return chapters;
}

std::vector<Chapter> ReadId3Chapters(std::string_view tag) {
    // After the element id: start and end time, start and end offset.
    constexpr std::size_t kNumbersSize = 16;

    std::vector<Chapter> chapters;
    for (const Id3Frame& frame : ListId3v2Frames(tag)) {
        if (frame.id != "CHAP") continue;
        std::string_view rest = frame.data;
        TakeUntil(rest, '\0');
        if (rest.size() < kNumbersSize) continue;
        const std::string title = FindChapterTitle(rest.substr(kNumbersSize), GetId3v2Version(tag));
        chapters.push_back(MakeChapter(ReadBigEndian32(rest) / 1000.0, title, chapters.size() + 1));
    }
    std::ranges::stable_sort(chapters, {}, &Chapter::start);
    return chapters;
}
