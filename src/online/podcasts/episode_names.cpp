#include "online/podcasts/episode_names.h"

#include <algorithm>

#include "core/file_name.h"

namespace {

constexpr std::size_t kLongestName = 120;
constexpr std::size_t kLongestExtension = 10;
// The 259 characters that every program can open, less a number, an extension and the mark of an unfinished file.
constexpr std::size_t kLongestPathToStem = 230;

bool IsLetterOrDigit(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

}  // namespace

std::wstring SanitizeFileName(std::wstring_view text) { return MakeSafeFileName(text, kLongestName); }

std::wstring GetUrlFileExtension(std::wstring_view url) {
    url = url.substr(0, url.find(L'?'));
    // The slashes after the scheme do not count: the end of a bare host name is no extension.
    const auto slash = url.rfind(L'/');
    const auto dot = url.rfind(L'.');
    if (slash == url.npos || dot == url.npos || dot < slash || url.substr(0, slash).ends_with(L":/")) return L".mp3";
    const auto letters = url.substr(dot + 1);
    const bool plain =
        !letters.empty() && letters.size() <= kLongestExtension && std::ranges::all_of(letters, IsLetterOrDigit);
    return plain ? std::wstring(url.substr(dot)) : L".mp3";
}

std::wstring MakeEpisodeStem(std::wstring_view title, std::wstring_view folder) {
    const std::size_t room = kLongestPathToStem - std::min(folder.size(), kLongestPathToStem);
    const std::wstring stem = MakeSafeFileName(title, std::min(room, kLongestName));
    return stem.empty() ? L"episode" : stem;
}
