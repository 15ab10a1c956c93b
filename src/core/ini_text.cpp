/*
 * Splits an INI text into sections of trimmed lines, edits these and joins them again with CR LF.
 * The first section has no name and is never deleted, so a line always has a section to go to.
 * Comments and blank lines are kept as lines like any other. ParseIniLine and MakeLine are
 * counterparts: what one strips from a value, the other protects with quotes.
 */
#include "core/ini_text.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text.h"

namespace {

bool IsQuoted(std::wstring_view value) {
    // A single quote character is its own front and back, hence the minimum of two.
    return value.size() >= 2 && value.front() == value.back() && (value.front() == L'"' || value.front() == L'\'');
}

// The value "a" with its quotes is written as ""a"", from which ParseIniLine takes one pair and
// returns "a", quotes included.
std::wstring MakeLine(std::wstring_view key, std::wstring_view value) {
    std::wstring text(value);
    // A line break in a value that came from outside would otherwise start a setting of its own.
    std::ranges::replace_if(
        text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; }, L' ');
    // Reading drops the blanks around a value, and one pair of quotes.
    if (IsQuoted(text) || Trim(text).size() != text.size()) text = L'"' + text + L'"';
    return std::wstring(key) + L'=' + text;
}

}  // namespace

std::optional<IniEntry> ParseIniLine(std::wstring_view line) {
    line = Trim(line);
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const auto equals = line.find(L'=');
    if (equals == line.npos || line.starts_with(L';')) return std::nullopt;
    std::wstring_view value = Trim(line.substr(equals + 1));
    if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
    return IniEntry{std::wstring(Trim(line.substr(0, equals))), std::wstring(value)};
}

IniText::IniText(std::wstring_view text) : sections_(1) {
    while (!text.empty()) {
        std::wstring line(Trim(TakeUntil(text, L'\n')));
        std::erase(line, L'\0');
        // The name runs to the last "]": "[a]b]" names the section "a]b". A "[" that is never
        // closed leaves an ordinary line.
        const auto close = line.rfind(L']');
        if (line.starts_with(L'[') && close != line.npos) {
            sections_.push_back({std::wstring(Trim(line.substr(1, close - 1))), {}});
        } else {
            sections_.back().lines.push_back(std::move(line));
        }
    }
}

IniText::Section& IniText::FindOrAdd(std::wstring_view name) {
    for (Section& section : sections_) {
        if (section.name && EqualsIgnoringCase(*section.name, name)) return section;
    }
    // This may move the sections, so references to them from before no longer hold.
    return sections_.emplace_back(Section{std::wstring(name), {}});
}

void IniText::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    std::vector<std::wstring>& lines = FindOrAdd(section).lines;
    for (std::wstring& line : lines) {
        const auto entry = ParseIniLine(line);
        if (!entry || !EqualsNoCase(entry->key, key)) continue;
        line = MakeLine(key, value);
        return;
    }
    const auto lastFilled = std::find_if(lines.rbegin(), lines.rend(), [](const auto& line) { return !line.empty(); });
    // base() is the place just after the last filled line, so blank lines before the next heading
    // stay there: "a=1", "" becomes "a=1", "b=2", "". With no filled line it is the beginning.
    lines.insert(lastFilled.base(), MakeLine(key, value));
}

void IniText::ReplaceSection(std::wstring_view section, const std::vector<IniEntry>& entries) {
    std::vector<std::wstring>& lines = FindOrAdd(section).lines;
    // Comments and blank lines of the section go too.
    lines.clear();
    for (const IniEntry& entry : entries) lines.push_back(MakeLine(entry.key, entry.value));
}

void IniText::DeleteSection(std::wstring_view section) {
    // Removes every section of that name; a second one left behind would otherwise come into
    // effect.
    std::erase_if(sections_, [&](const Section& each) { return each.name && EqualsIgnoringCase(*each.name, section); });
}

std::wstring IniText::ToString() const {
    std::wstring text;
    for (const Section& section : sections_) {
        if (section.name) text += L'[' + *section.name + L"]\r\n";
        for (const std::wstring& line : section.lines) text.append(line).append(L"\r\n");
    }
    return text;
}
