#include "playback/playlist_text.h"

#include <algorithm>

#include "core/text.h"

namespace {

constexpr std::wstring_view kAudioExtensions[] = {L".mp3", L".wav", L".ogg",  L".oga",  L".flac", L".m4a",
                                                  L".m4b", L".wma", L".aac",  L".opus", L".aiff", L".ape",
                                                  L".wv",  L".mid", L".midi", L".dff",  L".dsf"};

constexpr std::wstring_view kVideoExtensions[] = {L".mkv", L".avi",  L".mov", L".webm", L".flv",
                                                  L".ts",  L".m2ts", L".vob", L".ogv",  L".3gp",
                                                  L".mpg", L".mpeg", L".m4v", L".divx", L".rmvb"};

bool HasDriveLetter(std::wstring_view path) { return path.size() >= 3 && path[1] == L':'; }

bool IsSeparatorAt(std::wstring_view path, std::size_t at) {
    return at < path.size() && (path[at] == L'\\' || path[at] == L'/');
}

}  // namespace

bool IsPlaylistFile(std::wstring_view path) {
    const std::wstring extension = GetExtension(path);
    return extension == L".m3u" || extension == L".m3u8" || extension == L".pls";
}

bool IsSupportedAudioFile(std::wstring_view extension) {
    return std::ranges::count(kAudioExtensions, ToLowerAscii(extension)) > 0;
}

bool IsVideoFile(std::wstring_view path) { return std::ranges::count(kVideoExtensions, GetExtension(path)) > 0; }

bool IsVideoSiteLink(std::wstring_view url) {
    constexpr std::wstring_view kMarks[] = {L"youtube.com/watch", L"youtube.com/playlist", L"youtu.be/"};
    return std::ranges::any_of(kMarks, [url](std::wstring_view mark) { return url.find(mark) != url.npos; });
}

std::vector<std::string_view> SplitPlaylistLines(std::string_view bytes) {
    constexpr std::size_t kLongestLine = 4095;
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());

    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::string_view piece = bytes.substr(0, kLongestLine);
        if (const auto end = piece.find('\n'); end != piece.npos) piece = piece.substr(0, end + 1);
        bytes.remove_prefix(piece.size());
        piece = Trim(piece.substr(0, piece.find('\0')));
        if (!piece.empty()) lines.push_back(piece);
    }
    return lines;
}

std::wstring ResolvePlaylistEntry(std::wstring_view line, std::wstring_view playlistPath) {
    const bool rooted = IsSeparatorAt(line, 0);
    const bool share = rooted && IsSeparatorAt(line, 1);
    if (IsStreamUrl(line) || HasDriveLetter(line) || share) return std::wstring(line);
    if (!rooted) return GetFolderPart(playlistPath).append(line);
    return std::wstring(HasDriveLetter(playlistPath) ? playlistPath.substr(0, 2) : L"").append(line);
}
