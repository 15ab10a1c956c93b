/*
 * Reads ids out of YouTube links and builds addresses from ids. ParseYouTubeUrl goes through a
 * table of rules by plain text search, without splitting the address into its parts. It does not
 * check the characters of an id; IsValidVideoId does that for videos.
 */
#include "youtube/links.h"

#include <algorithm>

#include "core/url.h"

namespace {

constexpr auto kNone = std::wstring_view::npos;

// An id starts right after before_id and runs up to the first character found in id_ends, or to
// the end of the text.
struct LinkRule {
    std::wstring_view before_id;
    std::wstring_view id_ends;
    bool is_playlist = false;
    bool is_channel = false;
};

// The first that matches decides.
constexpr LinkRule kLinkRules[] = {
    {.before_id = L"list=", .id_ends = L"&# ", .is_playlist = true},
    {.before_id = L"/channel/", .id_ends = L"/?# ", .is_channel = true},
    {.before_id = L"/@", .id_ends = L"/?# ", .is_channel = true},
    {.before_id = L"v=", .id_ends = L"&# "},
    {.before_id = L"youtu.be/", .id_ends = L"?# "},
};

bool IsIdCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
}

}  // namespace

bool IsYouTubeLink(std::wstring_view text) {
    return text.find(L"youtube.com") != kNone || text.find(L"youtu.be") != kNone;
}

// The order of the rules settles mixed links: "watch?v=abc&list=PL1" gives the playlist PL1, not
// the video abc. "/@name/videos" gives the channel "name", without the @.
std::optional<YouTubeLink> ParseYouTubeUrl(std::wstring_view text) {
    for (const LinkRule& rule : kLinkRules) {
        const auto at = text.find(rule.before_id);
        if (at == kNone) continue;
        const std::wstring_view rest = text.substr(at + rule.before_id.size());
        const std::wstring id(rest.substr(0, rest.find_first_of(rule.id_ends)));
        // An empty id ends the search, so "watch?v=abc&list=" gives none rather than the video.
        if (id.empty()) break;
        return YouTubeLink{id, rule.is_playlist, rule.is_channel};
    }
    return std::nullopt;
}

// The test for empty is needed because all_of is true for an empty range.
bool IsValidVideoId(std::wstring_view id) { return !id.empty() && std::ranges::all_of(id, IsIdCharacter); }

// Characters are dropped, not escaped, so "a&b" becomes "ab".
std::wstring SanitizeYtdlpArgument(std::wstring_view text) {
    std::wstring filtered(text);
    std::erase_if(filtered, [](wchar_t c) { return std::wstring_view(L"\"%&<>^|").find(c) != kNone; });
    return filtered;
}

std::wstring MakeYouTubeWatchUrl(std::wstring_view videoId) {
    return L"https://www.youtube.com/watch?v=" + SanitizeYtdlpArgument(videoId);
}

std::wstring MakeYouTubePlaylistUrl(std::wstring_view playlistId) {
    return L"https://www.youtube.com/playlist?list=" + SanitizeYtdlpArgument(playlistId);
}

// Only the query is encoded; the key and the page token go in as they are. An empty token leaves
// its parameter out, which asks for the first page.
std::wstring MakeYouTubeApiUrl(std::wstring_view query, const std::wstring& key, const std::wstring& pageToken) {
    return L"https://www.googleapis.com/youtube/v3/search?part=snippet&type=video&maxResults=25&q=" +
           PercentEncodeQuery(query) + L"&key=" + key + (pageToken.empty() ? L"" : L"&pageToken=" + pageToken);
}
