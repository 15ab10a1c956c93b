// Text rules that need no system: wide texts are UTF-16, narrow ones UTF-8.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A zero character ends the text, and what is not valid becomes the replacement character.
std::wstring Utf8ToWide(std::string_view text);
// For text that came from outside, such as a web answer: it is read to its end, and a zero byte becomes the
// replacement character as any other byte that is no text does.
std::wstring Utf8ToWideWhole(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
bool IsValidUtf8(std::string_view text);
// Appends one code point, as a surrogate pair where it needs one.
void AppendCodePoint(std::wstring& text, char32_t codePoint);

// The C library's conversions, except that "nan" is 0 and an integer too large stops at the limit.
int ParseInt(const std::wstring& text);
double ParseNumber(const std::wstring& text);

// printf into a text as long as it needs to be.
std::string FormatText(const char* format, ...);
// "m:ss", or "h:mm:ss" from one hour up.
std::wstring FormatDuration(double seconds);
// `format` is one of our own strftime formats. Empty for a time that the calendar cannot hold.
std::wstring FormatLocalTime(std::time_t time, const char* format);
// The whole part of `seconds`; 0 for a negative number or no number.
int ToWholeSeconds(double seconds);
// 0.996 is 100.
int ToPercent(float fraction);

// These ignore the case of ASCII letters only. For paths see EqualsIgnoringCase in paths.h.
std::string ToLowerAscii(std::string_view text);
std::wstring ToLowerAscii(std::wstring_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

// Without the spaces, tabs and line ends around it.
std::string_view Trim(std::string_view text);
std::wstring_view Trim(std::wstring_view text);
// One pass from left to right: a replacement is not searched again.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);
// At most `length` units, and never half a surrogate pair.
std::wstring CutText(std::wstring_view text, std::size_t length);

// Removes the text up to the first `separator`, and that separator, from `rest` and returns it.
template <typename Char>
std::basic_string_view<Char> TakeUntil(std::basic_string_view<Char>& rest, Char separator) {
    const auto piece = rest.substr(0, rest.find(separator));
    rest.remove_prefix(piece.size() < rest.size() ? piece.size() + 1 : piece.size());
    return piece;
}

// The text after the last backslash, so that a URL stays whole.
std::wstring GetFileNamePart(std::wstring_view path);
// The text after the last backslash or, without one, after the last slash.
std::wstring GetLastPathComponent(std::wstring_view path);
// Up to and including the last backslash; empty without one.
std::wstring GetFolderPart(std::wstring_view path);
// From the last dot to the end, in lower case; empty without a dot.
std::wstring GetExtension(std::wstring_view path);
// Puts a backslash between them unless the folder ends in a separator.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// http or https, in any case.
bool IsWebUrl(std::wstring_view text);
// http, https or ftp, in any case.
bool IsStreamUrl(std::wstring_view text);
