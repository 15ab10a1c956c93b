// The text of an INI file, by the rules of Windows' profile functions: names ignore case, and the first one counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IniEntry {
    std::wstring key;
    std::wstring value;
};

// None for a comment and for a line without "=".
std::optional<IniEntry> ParseIniLine(std::wstring_view line);

// Changes an INI text and keeps every line that it is not asked to change.
class IniText {
public:
    explicit IniText(std::wstring_view text);

    std::vector<std::wstring> Lines(std::wstring_view section) { return FindOrAdd(section).lines; }
    void Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void ReplaceSection(std::wstring_view section, const std::vector<IniEntry>& entries);
    void DeleteSection(std::wstring_view section);
    std::wstring ToString() const;

private:
    struct Section {
        std::optional<std::wstring> name;  // none for the lines before the first heading
        std::vector<std::wstring> lines;
    };

    Section& FindOrAdd(std::wstring_view name);

    std::vector<Section> sections_;
};
