/*
 * Percent-encodes text for URLs and strips a login from them. The encoders share PercentEncode and
 * differ in the bytes they let through.
 */
#include "core/url.h"

#include "core/text.h"

namespace {

std::wstring PercentEncode(std::wstring_view text, bool (*stays)(unsigned char)) {
    std::string encoded;
    for (const unsigned char byte : WideToUtf8(text)) {
        encoded += stays(byte) ? std::string(1, static_cast<char>(byte)) : FormatText("%%%02X", byte);
    }
    return Utf8ToWide(encoded);
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::wstring PercentEncodeQuery(std::wstring_view text) { return PercentEncode(text, IsUnreserved); }

// A "+" in the text is "%2B" by now, so each "+" in the result stands for a blank.
std::wstring UrlEncodeQuery(std::wstring_view text) { return ReplaceAll(PercentEncodeQuery(text), L"%20", L"+"); }

std::wstring EncodeRequestTarget(std::wstring_view target) {
    // "%" stays, so "%20" does not become "%2520".
    return PercentEncode(target, [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

std::wstring RemoveUrlLogin(std::wstring_view url) {
    const auto slash = url.find(L'/');
    const std::size_t authority = slash != url.npos && url.substr(slash).starts_with(L"//") ? slash + 2 : 0;
    // The search ends where the host part does, so "u:p@h/a@b" becomes "h/a@b" and keeps its
    // second "@".
    const auto at = url.substr(0, url.find_first_of(L"/?#", authority)).rfind(L'@');
    if (at == url.npos || at < authority) return std::wstring(url);
    return std::wstring(url.substr(0, authority)).append(url.substr(at + 1));
}
