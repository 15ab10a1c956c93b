/*
 * Converts text between UTF-8 and UTF-16, reads and formats numbers and times, and compares, trims
 * and splits texts and paths. The decoders and IsValidUtf8 share TakeUtf8Sequence, so they agree
 * on what is valid; the decoders replace what it rejects and carry on. The narrow and wide
 * versions of a function share one template, and functions that return a view point into the
 * caller's text.
 */
#include "core/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <optional>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsCharacter(char32_t value) { return value <= 0x10FFFF && !IsHighSurrogate(value) && !IsLowSurrogate(value); }

// Takes one sequence off the front of a text that is not empty; of a broken one, as much as fitted.
std::optional<char32_t> TakeUtf8Sequence(std::string_view& rest) {
    // Where char is signed, a byte above 0x7F would be negative and pass for ASCII below.
    const auto lead = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    if (lead < 0x80) return lead;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only spell ASCII in two bytes,
    // and above 0xF4 lies nothing that Unicode holds.
    if (lead < 0xC2 || lead > 0xF4) return std::nullopt;

    const int trailing = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07. For E2 82 AC the value grows
    // from 2 to 0x82 to 0x20AC.
    char32_t value = lead & (0x3F >> trailing);
    for (int i = 0; i < trailing; ++i) {
        // The byte that does not fit stays in `rest` and begins the next sequence, so C3 41 gives
        // one failure and then "A".
        if (rest.empty() || (rest.front() & 0xC0) != 0x80) return std::nullopt;
        value = value << 6 | (rest.front() & 0x3F);
        rest.remove_prefix(1);
    }
    // The smallest value that needs so many trailing bytes. E0 80 80 spells 0 in three bytes and
    // is refused as too long.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[trailing] || !IsCharacter(value)) return std::nullopt;
    return value;
}

// The reverse of TakeUtf8Sequence, for a value that has passed IsCharacter: 0x20AC has two
// trailing bytes and becomes E2, 82, AC.
void AppendUtf8(std::string& text, char32_t value) {
    const int trailing = value < 0x80 ? 0 : value < 0x800 ? 1 : value < 0x10000 ? 2 : 3;
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLead[trailing] | value >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (value >> 6 * i & 0x3F));
}

// Leaves everything but A to Z alone, whatever the locale, so the bytes of a longer UTF-8 sequence
// are never changed.
template <typename Char>
Char LowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
std::basic_string<Char> Lowered(std::basic_string_view<Char> text) {
    std::basic_string<Char> lowered(text);
    std::ranges::transform(lowered, lowered.begin(), LowerAscii<Char>);
    return lowered;
}

// Texts of different length are unequal. StartsWithNoCase relies on this when the text is shorter
// than the prefix.
template <typename Char>
bool SameLetters(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return std::ranges::equal(a, b, {}, LowerAscii<Char>, LowerAscii<Char>);
}

template <typename Char>
std::basic_string_view<Char> Trimmed(std::basic_string_view<Char> text) {
    const auto isBlank = [](Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void AppendCodePoint(std::wstring& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text += static_cast<wchar_t>(codePoint);
        return;
    }
    // 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D; the low ten bits give 0xDE00.
    // Those need no subtraction, as they are zero in 0x10000.
    text += static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    text += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
}

namespace {

// Each round takes a zero byte, one sequence or a whole run of ASCII, so at least one byte goes
// and the loop ends.
std::wstring DecodeUtf8(std::string_view text, bool toTheEnd) {
    std::wstring wide;
    // Enough for any input: no sequence gives more units than it has bytes, four bytes giving two
    // units at most.
    wide.reserve(text.size());
    while (!text.empty()) {
        const auto asciiEnd = std::ranges::find_if(text, [](unsigned char byte) { return byte == 0 || byte > 0x7F; });
        if (asciiEnd == text.begin() && text.front() == '\0') {
            if (!toTheEnd) break;
            wide += kReplacementCharacter;
            text.remove_prefix(1);
        } else if (asciiEnd == text.begin()) {
            AppendCodePoint(wide, TakeUtf8Sequence(text).value_or(kReplacementCharacter));
        } else {
            // Grows by the length of the run, and the copy then fills exactly those new places
            // from the end.
            wide.resize(wide.size() + (asciiEnd - text.begin()));
            std::copy_backward(text.begin(), asciiEnd, wide.end());
            text = {asciiEnd, text.end()};
        }
    }
    return wide;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) { return DecodeUtf8(text, false); }

std::wstring Utf8ToWideWhole(std::string_view text) { return DecodeUtf8(text, true); }

std::string WideToUtf8(std::wstring_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && text[i] != L'\0'; ++i) {
        char32_t value = text[i];
        // A half without its partner is not joined, and becomes the replacement character below.
        if (IsHighSurrogate(value) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            value = 0x10000 + ((value - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        AppendUtf8(narrow, IsCharacter(value) ? value : kReplacementCharacter);
    }
    return narrow;
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!TakeUtf8Sequence(text)) return false;
    }
    return true;
}

int ParseInt(const std::wstring& text) {
    // On Windows long is as narrow as int and wcstol stops at the limits by itself; the clamp
    // serves systems with a wider long. Text that begins with no number gives 0, and "12ms" gives
    // 12.
    return static_cast<int>(std::clamp<long>(std::wcstol(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

double ParseNumber(const std::wstring& text) {
    const double number = std::wcstod(text.c_str(), nullptr);
    // Every comparison with NaN is false, so it would slip through a caller's std::clamp.
    return std::isnan(number) ? 0 : number;
}

std::string FormatText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // The first pass only measures. It uses up the argument list, which is why it is started again
    // for the second.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length <= 0) return {};

    std::string text(length, '\0');
    va_start(arguments, format);
    // The extra one is for the closing zero, which lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

// NaN fails the comparison and gives 0. The limit is applied before the cast, which is undefined
// for a double beyond int's range.
int ToWholeSeconds(double seconds) { return seconds > 0 ? static_cast<int>(std::min<double>(seconds, INT_MAX)) : 0; }

int ToPercent(float fraction) { return static_cast<int>(std::lround(fraction * 100)); }

// Fractions are dropped, not rounded: 59.9 is "0:59". 3725 is 1 hour, 125 / 60 = 2 minutes and 5
// seconds, so "1:02:05".
std::wstring FormatDuration(double seconds) {
    const int whole = ToWholeSeconds(seconds);
    if (whole < 3600) return Utf8ToWide(FormatText("%d:%02d", whole / 60, whole % 60));
    return Utf8ToWide(FormatText("%d:%02d:%02d", whole / 3600, whole % 3600 / 60, whole % 60));
}

std::wstring FormatLocalTime(std::time_t time, const char* format) {
    const std::tm* local = std::localtime(&time);
    char text[64];
    // strftime returns 0 when the result does not fit, and the contents of the buffer are then
    // unspecified. Taking the length from it makes that case an empty text.
    return local ? Utf8ToWide({text, std::strftime(text, sizeof text, format, local)}) : L"";
}

std::string ToLowerAscii(std::string_view text) { return Lowered(text); }
std::wstring ToLowerAscii(std::wstring_view text) { return Lowered(text); }

bool EqualsNoCase(std::string_view a, std::string_view b) { return SameLetters(a, b); }
bool EqualsNoCase(std::wstring_view a, std::wstring_view b) { return SameLetters(a, b); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return SameLetters(text.substr(0, prefix.size()), prefix);
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return SameLetters(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view text) { return Trimmed(text); }
std::wstring_view Trim(std::wstring_view text) { return Trimmed(text); }

// `from` must not be empty: it would be found at 0 each time, nothing would be removed and the
// loop would not end.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    std::wstring result;
    for (auto at = text.find(from); at != text.npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::wstring CutText(std::wstring_view text, std::size_t length) {
    // If the last unit kept is the first half of a pair, it goes too, so a pair cut to length 1
    // leaves nothing. The test for 0 keeps the index from wrapping round.
    if (length > 0 && length < text.size() && IsHighSurrogate(text[length - 1])) --length;
    return std::wstring(text.substr(0, length));
}

// Where nothing is found, npos + 1 is 0: the whole text.
std::wstring GetFileNamePart(std::wstring_view path) { return std::wstring(path.substr(path.rfind(L'\\') + 1)); }

std::wstring GetLastPathComponent(std::wstring_view path) {
    if (path.find(L'\\') != path.npos) return GetFileNamePart(path);
    return std::wstring(path.substr(path.rfind(L'/') + 1));
}

// Without a backslash npos + 1 is 0 here as well, but as a length, so the result is empty.
std::wstring GetFolderPart(std::wstring_view path) { return std::wstring(path.substr(0, path.rfind(L'\\') + 1)); }

std::wstring GetExtension(std::wstring_view path) {
    const auto dot = path.rfind(L'.');
    return dot == path.npos ? L"" : ToLowerAscii(path.substr(dot));
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.ends_with(L'\\') && !path.ends_with(L'/')) path += L'\\';
    return path.append(name);
}

bool IsWebUrl(std::wstring_view text) {
    return StartsWithNoCase(text, L"http://") || StartsWithNoCase(text, L"https://");
}

bool IsStreamUrl(std::wstring_view text) { return IsWebUrl(text) || StartsWithNoCase(text, L"ftp://"); }
