// What yt-dlp prints, what the Data API answers, and the titles and links that end up in command lines.
#include <cstdint>
#include <cstdlib>

#include "core/text.h"
#include "youtube/download_name.h"
#include "youtube/links.h"
#include "youtube/results.h"
#include "youtube/ytdlp_arguments.h"

namespace {

// As a Windows program splits its command line.
int CountArguments(std::wstring_view line) {
    // Counts the blanks outside quotes, so two in a row would add an argument too many. An open
    // quote gives -1, which matches no expected count.
    int count = 1;
    bool quoted = false;
    bool escaped = false;
    for (const wchar_t c : line) {
        if (c == L'"' && !escaped) quoted = !quoted;
        if ((c == L' ' || c == L'\t') && !quoted) ++count;
        // A backslash that is itself escaped escapes nothing: after one backslash a quote is plain
        // text, after two it opens or closes.
        escaped = c == L'\\' && !escaped;
    }
    return quoted ? -1 : count;
}

void CheckTitle(const std::wstring& title) {
    const std::wstring name = MakeYouTubeFileName(title);
    if (name.empty() || name.find_first_of(L"\\/:\"") != name.npos) std::abort();
    // The format option and its value, four switches, the two options of a download, the output
    // option and its value, and the link make 11. A title that broke out of its quotes would
    // change that.
    if (CountArguments(MakeDownloadArguments(L"id", name)) != 11) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = Utf8ToWide({reinterpret_cast<const char*>(data), size});

    for (const auto& results : {ReadYtdlpLines(text), ReadApiAnswer(text).results}) {
        for (const YouTubeResult& result : results) {
            if (result.video_id.empty() || DescribeYouTubeResult(result).find(L'\0') != text.npos) std::abort();
            CheckTitle(result.title);
        }
    }
    CheckTitle(text);
    // Two switches and the quoted search make 3, whatever the query holds.
    if (CountArguments(MakeSearchArguments(text, 50)) != 3) std::abort();
    if (const auto link = ParseYouTubeUrl(text); link && CountArguments(MakePlaylistArguments(link->id)) != 3) {
        std::abort();
    }
    return 0;
}
