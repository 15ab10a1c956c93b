/*
 * Turns character references into plain characters in place. One shared scan asks a reader how
 * long the reference at an ampersand is and which character it stands for, so named and numeric
 * references differ only in their reader. The full decoder runs one pass per name and then the
 * numeric pass, each on what the earlier ones left.
 */
#include "core/entities.h"

#include <cwchar>

#include "core/text.h"

namespace {

constexpr auto kNone = std::wstring_view::npos;

struct Reference {
    std::size_t length;  // 0: there is none
    wchar_t character;
};

// Replaces each reference that `read` finds at an ampersand. The scan goes on at the replacement, which may begin
// another reference.
template <typename Reader>
void DecodeReferences(std::wstring& text, Reader read) {
    std::size_t kept = text.find(L'&');
    if (kept == kNone) return;
    // `kept` is where the next character is written and never passes `at`, so the text shrinks
    // without a second buffer.
    for (std::size_t at = kept; at < text.size();) {
        const Reference reference = text[at] == L'&' ? read(std::wstring_view(text).substr(at)) : Reference{};
        if (reference.length == 0) {
            text[kept++] = text[at++];
        } else {
            // The character lands on the reference's last place and is read again: "&amp;amp;"
            // leaves "&" at index 4, where "&amp;" matches once more.
            at += reference.length - 1;
            text[at] = reference.character;
        }
    }
    text.resize(kept);
}

Reference ReadNumericReference(std::wstring_view rest) {
    // Just enough for "&#65535;" and "&#xFFFF;".
    constexpr std::size_t kLongest = 8;
    const auto end = rest.substr(0, kLongest).find(L';');
    if (!rest.starts_with(L"&#") || end == kNone) return {};
    const std::wstring number(rest.substr(2, end - 2));
    const bool hexadecimal = StartsWithNoCase(number, L"x");
    const long value = std::wcstol(number.c_str() + hexadecimal, nullptr, hexadecimal ? 16 : 10);
    if (value < 1 || value > 0xFFFF) return {};
    return {end + 1, static_cast<wchar_t>(value)};
}

}  // namespace

void DecodeEntity(std::wstring& text, std::wstring_view entity, wchar_t character) {
    DecodeReferences(text, [&](std::wstring_view rest) {
        return Reference{rest.starts_with(entity) ? entity.size() : 0, character};
    });
}

void DecodeDelimiters(std::wstring& text) {
    // This goes first: "&amp;lt;" becomes "&lt;", which the next pass turns into "<".
    DecodeEntity(text, L"&amp;", L'&');
    DecodeEntity(text, L"&lt;", L'<');
    DecodeEntity(text, L"&gt;", L'>');
    DecodeEntity(text, L"&quot;", L'"');
    DecodeEntity(text, L"&apos;", L'\'');
}

std::wstring DecodeXmlEntities(std::wstring_view text) {
    std::wstring decoded(text);
    DecodeDelimiters(decoded);
    DecodeEntity(decoded, L"&nbsp;", L' ');
    DecodeReferences(decoded, ReadNumericReference);
    return decoded;
}
