/*
 * Turns yt-dlp's output and the Data API's answer into the same kind of result, and a result into
 * a row of text. Both readers pass what they find through AppendIfUsable, which drops entries that
 * cannot be played or shown.
 */
#include "youtube/results.h"

#include "core/entities.h"
#include "core/json_scan.h"
#include "core/text.h"

namespace {

// Empty when the key is absent or its value is no string.
std::wstring ExtractJsonStringW(std::wstring_view text, std::wstring_view key) {
    // A title with a line break in it would otherwise not stay a single row of text.
    return ReplaceAll(JsonFindSpacedString(text, key), L"\n", L" ");
}

// The order of the keys is their rank: a later one counts only when those before it are absent or
// empty.
std::wstring ExtractFirstJsonStringW(std::wstring_view text, std::initializer_list<std::wstring_view> keys) {
    for (const std::wstring_view key : keys) {
        if (std::wstring value = ExtractJsonStringW(text, key); !value.empty()) return value;
    }
    return {};
}

void AppendIfUsable(std::vector<YouTubeResult>& results, YouTubeResult result) {
    if (!result.video_id.empty() && !result.title.empty()) results.push_back(std::move(result));
}

}  // namespace

std::vector<YouTubeResult> ReadYtdlpLines(std::wstring_view output) {
    std::vector<YouTubeResult> results;
    while (!output.empty()) {
        std::wstring_view line = TakeUntil(output, L'\n');
        if (line.ends_with(L'\r')) line.remove_suffix(1);
        if (!line.starts_with(L'{')) continue;
        AppendIfUsable(results,
                       {ExtractFirstJsonStringW(line, {L"id", L"video_id", L"display_id"}),
                        ExtractFirstJsonStringW(line, {L"title", L"fulltitle"}),
                        ExtractFirstJsonStringW(line, {L"channel", L"uploader", L"uploader_id", L"channel_id"}),
                        ExtractFirstJsonStringW(line, {L"duration_string", L"duration"})});
    }
    return results;
}

YouTubePage ReadApiAnswer(std::wstring_view answer) {
    // Without this key the token is empty, which marks the last page.
    YouTubePage page = {{}, ExtractJsonStringW(answer, L"nextPageToken")};
    for (const std::wstring_view item : ScanJsonObjects(JsonFindArray(answer, L"items"))) {
        // Title and channel are looked up in the snippet alone, but the video id in the whole
        // item, since it lies outside the snippet.
        const std::wstring_view snippet = CutJsonContainer(JsonFindMember(item, L"snippet"));
        // The API escapes these texts for a web page.
        const auto plain = [&](std::wstring_view key) { return DecodeXmlEntities(ExtractJsonStringW(snippet, key)); };
        AppendIfUsable(page.results,
                       {ExtractJsonStringW(item, L"videoId"), plain(L"title"), plain(L"channelTitle"), L""});
    }
    return page;
}

// An empty part takes its punctuation with it: title "A" with only a duration of "3:05" gives "A
// [3:05]".
std::wstring DescribeYouTubeResult(const YouTubeResult& result) {
    std::wstring row = result.title;
    if (!result.channel.empty()) row += L" - " + result.channel;
    if (!result.duration.empty()) row += L" [" + result.duration + L']';
    return row;
}
