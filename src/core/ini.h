// Access to the settings file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/ini_text.h"

// Set once at start-up. Never destroyed: a detached thread may still read it while the process ends.
inline std::wstring& g_settingsPath = *new std::wstring;

const std::wstring& ResolveSettingsPath();

// One section of an INI file, read in one go through the profile functions. A missing one is empty.
class IniSection {
public:
    explicit IniSection(const std::wstring& name, const std::wstring& path = g_settingsPath);

    std::optional<std::wstring> Find(std::wstring_view key) const;
    std::wstring Text(std::wstring_view key) const { return Find(key).value_or(L""); }
    // A missing or empty value gives the fallback; one that is no number gives 0.
    int Int(std::wstring_view key, int fallback) const;
    double Number(std::wstring_view key, double fallback) const;
    std::size_t Size() const { return values_.size(); }

private:
    std::unordered_map<std::wstring, std::wstring> values_;  // by key in lower case
};

// Lets `change` edit the settings file's text, and replaces the file in one step: the profile functions rewrite it in
// place for every key, so that a process killed meanwhile would lose it. The file becomes UTF-16 with a byte-order
// mark. Any thread may call this. False when the file could not be written, or could not be read at start-up; it is
// then as it was.
bool UpdateSettingsFile(const std::function<void(IniText&)>& change);
