#include "youtube/ytdlp_arguments.h"

#include "core/text.h"
#include "youtube/links.h"

namespace {

// By the rules of the C runtime: backslashes count double where a quote follows them.
std::wstring Quote(std::wstring_view text) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : text) {
        if (c == L'"') quoted.append(backslashes + 1, L'\\');
        backslashes = c == L'\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    return quoted.append(backslashes, L'\\') + L'"';
}

// yt-dlp expands "$NAME" and "%NAME%" in a template before it fills in the fields, and has no escape for "$". So that
// sign is written as the default of a field that does not exist, and an empty field keeps the "%" signs in pairs.
std::wstring EscapeTemplateText(std::wstring_view text) {
    return ReplaceAll(ReplaceAll(text, L"%", L"%%"), L"$", L"%(unset|$)s%(unset|)s");
}

std::wstring MakeListingArguments(const std::wstring& target) {
    return L"--flat-playlist --dump-json " + Quote(target);
}

std::wstring MakeAudioArguments(std::wstring_view videoId, std::wstring_view stem, const std::wstring& options) {
    return L"-f \"bestaudio[ext=m4a]/bestaudio[acodec=aac]/140\" --no-playlist --no-progress --no-warnings --quiet " +
           options + L" -o " + Quote(EscapeTemplateText(stem) + L".%(ext)s") + L' ' +
           Quote(MakeYouTubeWatchUrl(videoId));
}

}  // namespace

std::wstring MakeSearchArguments(std::wstring_view query, int count) {
    return MakeListingArguments(L"ytsearch" + std::to_wstring(count) + L':' + SanitizeYtdlpArgument(query));
}

std::wstring MakePlaylistArguments(std::wstring_view playlistId) {
    return MakeListingArguments(MakeYouTubePlaylistUrl(playlistId));
}

std::wstring MakeCacheArguments(std::wstring_view videoId, std::wstring_view stem) {
    return MakeAudioArguments(videoId, stem, L"--embed-chapters");
}

std::wstring MakeRefreshArguments(std::wstring_view videoId, std::wstring_view stem) {
    return MakeAudioArguments(videoId, stem, L"--embed-chapters --no-overwrites");
}

std::wstring MakeDownloadArguments(std::wstring_view videoId, std::wstring_view stem) {
    return MakeAudioArguments(videoId, stem, L"--no-overwrites --embed-chapters");
}
