/*
 * Checks the text rules around YouTube: which link a text holds, how outside text is quoted for
 * yt-dlp, how its output and the API's answers become results, and how a title becomes a file
 * name. All of it works on strings, with no network or process, and Describe flattens results to
 * one row each so that a whole list is compared at once.
 */
#include <gtest/gtest.h>

#include "youtube/download_name.h"
#include "youtube/links.h"
#include "youtube/results.h"
#include "youtube/ytdlp_arguments.h"

namespace {

using Rows = std::vector<std::wstring>;

Rows Describe(const std::vector<YouTubeResult>& results) {
    Rows rows;
    for (const YouTubeResult& result : results) rows.push_back(result.video_id + L"=" + DescribeYouTubeResult(result));
    return rows;
}

TEST(YouTubeLinks, TheFirstMatchingRuleDecides) {
    // A list parameter outranks v, and an empty one gives no link at all instead of falling back
    // to the video. A channel path outranks both the @name before it and the v after it.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"youtube.com/watch?v=abc&list=PL1&index=2", L"playlist PL1"},
        {L"youtube.com/watch?v=abc&list=", L"none"},
        {L"youtube.com/@name/channel/UC1?v=abc", L"channel UC1"},
        {L"youtube.com/@name/videos", L"channel name"},
        {L"see youtube.com/watch?t=5&v=a-b_c#x", L"video a-b_c"},
        {L"https://youtu.be/abc?t=10", L"video abc"},
        {L"youtube.com/feed", L"none"},
    };
    for (const auto& [text, expected] : cases) {
        const auto link = ParseYouTubeUrl(text);
        const wchar_t* kind = !link               ? L"none"
                              : link->is_playlist ? L"playlist "
                              : link->is_channel  ? L"channel "
                                                  : L"video ";
        EXPECT_EQ(kind + (link ? link->id : L""), expected) << text;
    }
}

TEST(YouTubeLinks, AnIdIsLettersDigitsAndTwoSigns) {
    EXPECT_TRUE(IsValidVideoId(L"-dQw4_9WgXZ"));
    for (const wchar_t* id : {L"", L"a.b", L"a\\b", L"a b", L"a&b", L"a:b", L"é"})
        EXPECT_FALSE(IsValidVideoId(id)) << id;
}

TEST(YtdlpArguments, OutsideTextStaysInsideItsArgument) {
    // Quotes and the signs that cmd treats specially are dropped, which leaves two backslashes at
    // the end. They are doubled to four, or the last would escape the closing quote; the one
    // inside a\b stays single.
    EXPECT_EQ(MakeSearchArguments(LR"(a\b "%&<>^|\"\)", 50), LR"(--flat-playlist --dump-json "ytsearch50:a\b \\\\")");
    EXPECT_EQ(MakePlaylistArguments(LR"(PL" --exec x\)"),
              LR"(--flat-playlist --dump-json "https://www.youtube.com/playlist?list=PL --exec x\\")");
    // Percent signs of the folder are doubled because yt-dlp reads -o as a template; only the
    // appended %(ext)s may still be expanded.
    EXPECT_EQ(
        MakeDownloadArguments(L"id", LR"(C:\100%\%(id)s)"),
        LR"(-f "bestaudio[ext=m4a]/bestaudio[acodec=aac]/140" --no-playlist --no-progress --no-warnings --quiet )"
        LR"(--no-overwrites --embed-chapters -o "C:\100%%\%%(id)s.%(ext)s" "https://www.youtube.com/watch?v=id")");
}

TEST(YouTubeResults, YtdlpLinesFallBackFromKeyToKey) {
    // A null, empty or wrongly typed value moves on to the next key: the id 7 gives way to
    // display_id. The title "channel" must not be taken for the key of that name, the entry
    // without a title is dropped, and the cut line keeps what arrived.
    const std::wstring output =
        LR"(WARNING: {"id": "no", "title": "no"})"
        L"\r\n\n"
        LR"({"id": "a", "title": "\u00e9 \"x\"\ny\\", "channel": null, "uploader": "Up", "duration": 61.0})"
        L"\r\n"
        LR"({"id": 7, "display_id": "b", "title": "", "fulltitle": "channel", "channel": "C", "duration": "1:01"})"
        L"\n"
        LR"({"id": "c", "title": null})"
        L"\n"
        LR"({"id": "d", "title": "Cut sho)";
    EXPECT_EQ(Describe(ReadYtdlpLines(output)), (Rows{L"a=é \"x\" y\\ - Up", L"b=channel - C [1:01]", L"d=Cut sho"}));
}

TEST(YouTubeResults, AnApiItemNeverBorrowsFromItsNeighbour) {
    // The bare item must not take the title that follows it, and the bracket signs inside a title
    // must not end its item.
    const YouTubePage page = ReadApiAnswer(
        LR"({"nextPageToken": "T", "items": [
        {"id": {"videoId": "bare"}},
        {"id": {"channelId": "UC"}, "snippet": {"title": "A channel"}},
        {"snippet": {"title": "One } ]"}, "id": {"videoId": "a"}},
        {"id": {"videoId": "b"}, "snippet": {"title": "It&#39;s &quot;two&quot;", "channelTitle": "R&amp;B"}}]})");
    EXPECT_EQ(Describe(page.results), (Rows{L"a=One } ]", L"b=It's \"two\" - R&B"}));
    EXPECT_EQ(page.next_page_token, L"T");
}

TEST(YouTubeFileName, IsTheTitleMadeSafe) {
    // One short of the 150 units that a name may have. The space after it still fits and the y is
    // cut, while the note needs two UTF-16 units and is left out whole, not split.
    const std::wstring nearlyFull(149, L'x');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"AC/DC: live?", L"AC DC  live"},
        {L"???", L"video"},
        {L"\u3000\u00A0a\tb\nc...\u2003", L"abc..."},
        {L"..\\..\\x", L".. .. x"},
        {L"Com1.live", L"_Com1.live"},
        {L" " + nearlyFull + L" y", nearlyFull + L" "},
        {nearlyFull + L"🎵", nearlyFull},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(MakeYouTubeFileName(title), name);
}

}  // namespace
