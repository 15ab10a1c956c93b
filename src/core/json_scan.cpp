/*
 * Finds values in JSON by searching for the quoted key and reading what follows it. AfterKey does
 * the search; the compact finders include the colon in it, while JsonFindMember looks for the
 * colon itself and allows white space. Strings then go through DecodeStringBody, and
 * MeasureContainer finds where objects and arrays end. A key that is not found turns into an empty
 * view, which the later steps pass on as an empty result.
 */
#include "core/json_scan.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/text.h"

namespace {

constexpr auto kNone = std::wstring_view::npos;
constexpr std::wstring_view kWhiteSpace = L" \t\r\n";
constexpr wchar_t kReplacementCharacter = 0xFFFD;

std::wstring_view From(std::wstring_view text, std::size_t position) {
    // substr throws for a position past the end, and a failed search gives kNone; the limit turns
    // that into an empty view.
    return text.substr(std::min(position, text.size()));
}

std::wstring_view Skip(std::wstring_view text, std::wstring_view characters) {
    return From(text, text.find_first_not_of(characters));
}

// What follows the first occurrence of the quoted key and `tail`.
std::optional<std::wstring_view> AfterKey(std::wstring_view text, std::wstring_view key, std::wstring_view tail = {}) {
    // The opening quote belongs to the pattern, so the key "Id" does not match inside "videoId".
    // The key is compared with the raw text, escapes and all.
    const std::wstring pattern = std::wstring(L"\"").append(key).append(L"\"").append(tail);
    const auto at = text.find(pattern);
    if (at == kNone) return std::nullopt;
    return text.substr(at + pattern.size());
}

std::wstring_view FindCompactValue(std::wstring_view text, std::wstring_view key) {
    return Skip(AfterKey(text, key, L":").value_or(L""), L" \t");
}

// The unit of the "\uXXXX" that starts `text`.
std::optional<wchar_t> ReadUnitEscape(std::wstring_view text) {
    if (text.size() < 6 || !text.starts_with(L"\\u")) return std::nullopt;
    const std::string digits = WideToUtf8(text.substr(2, 4));
    unsigned unit = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16).ptr - digits.data() != 4) {
        return std::nullopt;
    }
    return static_cast<wchar_t>(unit);
}

// Decodes the escape that starts `rest`, which holds at least two characters, and takes it off.
void TakeEscape(std::wstring_view& rest, std::wstring& value) {
    const auto unit = ReadUnitEscape(rest);
    if (!unit) {
        // Both lists have the same order, so the index of the letter in one finds its character in
        // the other: "n" is at 5, as is the line feed. An unknown escape such as "\q" is kept with
        // its backslash.
        const auto known = std::wstring_view(L"\"\\/bfnrt").find(rest[1]);
        value += known == kNone ? rest.substr(0, 2) : std::wstring_view(L"\"\\/\b\f\n\r\t").substr(known, 1);
        rest.remove_prefix(2);
        return;
    }
    rest.remove_prefix(6);
    const wchar_t next = ReadUnitEscape(rest).value_or(0);
    if ((*unit & 0xFC00) == 0xD800 && (next & 0xFC00) == 0xDC00) {
        value += {*unit, next};
        rest.remove_prefix(6);
    } else {
        // 0xF800 masks out both kinds of surrogate, 0xD800 to 0xDFFF. The escape that follows is
        // still in `rest` and is decoded in its own turn.
        value += *unit == 0 || (*unit & 0xF800) == 0xD800 ? kReplacementCharacter : *unit;
    }
}

// The rest of a string whose opening quote has been passed.
std::wstring DecodeStringBody(std::wstring_view rest) {
    std::wstring value;
    while (!rest.empty() && rest.front() != L'"') {
        // A backslash that ends the text has nothing to escape and is added as it is.
        if (rest.front() == L'\\' && rest.size() > 1) {
            TakeEscape(rest, value);
        } else {
            value += rest.front();
            rest.remove_prefix(1);
        }
    }
    return value;
}

// The length of the container that starts `text`; kNone when it is never closed.
std::size_t MeasureContainer(std::wstring_view text) {
    // `text` must start with "{" or "[". Only brackets of that kind are counted, and none inside
    // strings: {"a":"}"} measures 9.
    const wchar_t opening = text.front();
    const wchar_t closing = opening == L'{' ? L'}' : L']';
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'"') {
            inString = !inString;
        } else if (inString) {
            // Steps over the escaped character, so that \" does not end the string.
            if (text[i] == L'\\') ++i;
        } else if (text[i] == opening) {
            ++depth;
        } else if (text[i] == closing && --depth == 0) {
            return i + 1;
        }
    }
    return kNone;
}

}  // namespace

std::wstring DecodeJsonString(std::wstring_view text) {
    return text.starts_with(L'"') ? DecodeStringBody(text.substr(1)) : L"";
}

std::wstring JsonFindString(std::wstring_view text, std::wstring_view key) {
    // The opening quote is part of the search, so a key with another kind of value is passed over:
    // in {"id":5,"x":{"id":"a"}} this finds "a", but JsonFindValue finds "5".
    return DecodeStringBody(AfterKey(text, key, L":\"").value_or(L""));
}

std::wstring JsonFindValue(std::wstring_view text, std::wstring_view key) {
    const std::wstring_view value = FindCompactValue(text, key);
    if (value.starts_with(L'"')) return DecodeJsonString(value);
    return std::wstring(value.substr(0, value.find_first_of(L",}]")));
}

int JsonFindInt(std::wstring_view text, std::wstring_view key) {
    constexpr std::size_t kLongestNumber = 32;
    // The limit spares copying the whole rest of the text for one number.
    return ParseInt(std::wstring(FindCompactValue(text, key).substr(0, kLongestNumber)));
}

std::wstring_view JsonFindMember(std::wstring_view text, std::wstring_view key) {
    // A value that merely reads like the key has no colon after it.
    while (const auto rest = AfterKey(text, key)) {
        // The search goes on behind the match, so each turn shortens the text and the loop ends.
        text = Skip(*rest, kWhiteSpace);
        if (text.starts_with(L':')) return Skip(text.substr(1), kWhiteSpace);
    }
    return {};
}

std::wstring JsonFindSpacedString(std::wstring_view text, std::wstring_view key) {
    return DecodeJsonString(JsonFindMember(text, key));
}

std::string ExtractJsonStringA(std::string_view json, std::string_view key) {
    return WideToUtf8(JsonFindSpacedString(Utf8ToWide(json), Utf8ToWide(key)));
}

std::wstring_view CutJsonContainer(std::wstring_view text) {
    if (!text.starts_with(L'{') && !text.starts_with(L'[')) return {};
    // kNone as a length takes everything up to the end, so a container that is cut off is still
    // returned.
    return text.substr(0, MeasureContainer(text));
}

std::wstring_view JsonFindArray(std::wstring_view text, std::wstring_view key) {
    const std::wstring_view rest = AfterKey(text, key).value_or(L"");
    // The "[" need not be the key's own value: in "a":1,"b":[2] the key "a" gives [2].
    return CutJsonContainer(From(rest, rest.find(L'[')));
}

std::vector<std::wstring_view> ScanJsonObjects(std::wstring_view text) {
    std::vector<std::wstring_view> objects;
    for (auto start = text.find(L'{'); start != kNone; start = text.find(L'{')) {
        text.remove_prefix(start);
        const std::size_t length = MeasureContainer(text);
        // An object that never closes ends the scan, and those nested in it are not listed either.
        if (length == kNone) break;
        objects.push_back(text.substr(0, length));
        // Taking off the whole object keeps nested ones out: [{"a":{"b":1}},{"c":2}] gives two.
        text.remove_prefix(length);
    }
    return objects;
}
