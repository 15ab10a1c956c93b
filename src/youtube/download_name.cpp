/*
 * Makes a video's title usable as a file name: it replaces or drops characters, trims, shortens
 * and avoids device names.
 */
#include "youtube/download_name.h"

#include "core/file_name.h"
#include "core/text.h"

namespace {

constexpr std::size_t kLongestName = 150;
constexpr std::wstring_view kForbidden = L"\"*/:<>?\\|";
constexpr std::wstring_view kWhiteSpace =
    L" \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F"
    L"\u3000";

}  // namespace

std::wstring MakeYouTubeFileName(std::wstring_view title) {
    std::wstring name;
    for (const wchar_t c : title) {
        // Control characters vanish, while forbidden ones become spaces to keep words apart:
        // "AC/DC" gives "AC DC".
        if (c >= L' ') name += kForbidden.find(c) == kForbidden.npos ? c : L' ';
    }
    // In a name of nothing but white space the search gives npos, and npos + 1 wraps to 0, so all
    // of it is erased.
    name.erase(name.find_last_not_of(kWhiteSpace) + 1);
    name.erase(0, name.find_first_not_of(kWhiteSpace));
    return name.empty() ? L"video" : AvoidDeviceName(CutText(name, kLongestName));
}
