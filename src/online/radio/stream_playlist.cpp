/*
 * Reads the two playlist formats by searching the text for what it needs, so a damaged playlist
 * gives fewer entries and no error. PLS is tried first, and M3U only when that finds nothing. Both
 * formats end in the same URL and label pairs.
 */
#include "online/radio/stream_playlist.h"

#include "core/text.h"

namespace {

constexpr int kMostPlsEntries = 20;

// Servers write the keys in any case, and not always below the heading.
class PlsText {
public:
    // Keys are sought in the lowered copy and values cut from the original, which keeps the case
    // of URLs. Lowering ASCII changes no length, so a position in one fits the other. The body is
    // not copied and must outlive this object.
    explicit PlsText(std::string_view body) : body_(body), lowered_(ToLowerAscii(body)) {}

    // Empty when the key is missing, and when the text is no PLS at all.
    std::string_view Value(const char* key, int number) const {
        // The equals sign belongs to the search, so that "file1=" does not match "file10=".
        const std::string opening = key + std::to_string(number) + '=';
        const auto start = lowered_.find(opening);
        if (start == lowered_.npos || lowered_.find("[playlist]") == lowered_.npos) return {};
        const std::string_view rest = body_.substr(start + opening.size());
        return Trim(rest.substr(0, rest.find_first_of("\r\n")));
    }

private:
    std::string_view body_;
    std::string lowered_;
};

StreamOption MakeOption(std::string_view url, std::string_view title, std::size_t number) {
    return {Utf8ToWide(url), title.empty() ? L"Stream " + std::to_wstring(number) : Utf8ToWide(title)};
}

std::vector<StreamOption> ParsePlsEntries(std::string_view body) {
    const PlsText pls(body);
    std::vector<StreamOption> entries;
    // A missing number is skipped and does not end the list: with only File1 and File3 present and
    // untitled, the labels are "Stream 1" and "Stream 3".
    for (int number = 1; number <= kMostPlsEntries; ++number) {
        const std::string_view url = pls.Value("file", number);
        if (!url.empty()) entries.push_back(MakeOption(url, pls.Value("title", number), number));
    }
    return entries;
}

std::vector<StreamOption> ParseM3uEntries(std::string_view body) {
    std::vector<StreamOption> entries;
    std::string_view title;
    if (body.starts_with(kUtf8Mark)) body.remove_prefix(kUtf8Mark.size());
    while (!body.empty()) {
        std::string_view line = Trim(TakeUntil(body, '\n'));
        if (line.starts_with("#EXTINF:")) {
            TakeUntil(line, ',');
            if (!line.empty()) title = line;
        } else if (line.starts_with("http")) {
            // Numbered by the entries kept so far, so comments and skipped lines leave no gap in
            // the labels.
            entries.push_back(MakeOption(line, title, entries.size() + 1));
            title = {};
        }
    }
    return entries;
}

}  // namespace

bool IsPlaylistUrl(std::wstring_view url) {
    const std::wstring_view path = TakeUntil(url, L'?');
    const std::wstring extension = GetExtension(path);
    // The length test turns down a text that is nothing but an extension, such as ".pls".
    return path.size() > extension.size() && (extension == L".m3u" || extension == L".m3u8" || extension == L".pls");
}

bool IsHlsPlaylist(std::string_view body) {
    // The first tag marks a list of segments, the second a master list of variants; either one is
    // enough.
    return body.find("#EXT-X-TARGETDURATION") != body.npos || body.find("#EXT-X-STREAM-INF") != body.npos;
}

std::wstring ParsePlaylistFirstStream(std::string_view body) {
    if (const std::string_view url = PlsText(body).Value("file", 1); !url.empty()) return Utf8ToWide(url);
    const std::vector<StreamOption> entries = ParseM3uEntries(body);
    return entries.empty() ? L"" : entries.front().url;
}

std::vector<StreamOption> ParsePlaylistEntries(std::string_view body) {
    std::vector<StreamOption> entries = ParsePlsEntries(body);
    return entries.empty() ? ParseM3uEntries(body) : entries;
}
