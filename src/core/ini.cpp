#include "core/ini.h"

#include <cstring>
#include <mutex>

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"

namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";

std::wstring ReadProfileSection(const std::wstring& name, const std::wstring& path) {
    for (DWORD size = 1 << 14;; size *= 8) {
        std::wstring lines(size, L'\0');
        const DWORD length = GetPrivateProfileSectionW(name.c_str(), lines.data(), size, path.c_str());
        if (length < size - 2) return lines.substr(0, length);
    }
}

std::wstring DecodeSettingsFile(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return DecodeUtf8OrAnsi(bytes.substr(kUtf8Mark.size()));
    if (!bytes.starts_with(kUtf16Mark)) return AnsiToWide(bytes);
    bytes.remove_prefix(kUtf16Mark.size());
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

}  // namespace

const std::wstring& ResolveSettingsPath() { return g_settingsPath = JoinPath(GetDataFolder(), L"Lirabel.ini"); }

IniSection::IniSection(const std::wstring& name, const std::wstring& path) {
    const std::wstring lines = ReadProfileSection(name, path);
    for (std::wstring_view rest = lines; !rest.empty();) {
        if (auto entry = ParseIniLine(TakeUntil(rest, L'\0'))) {
            values_.try_emplace(ToLowerAscii(entry->key), std::move(entry->value));
        }
    }
}

std::optional<std::wstring> IniSection::Find(std::wstring_view key) const {
    const auto found = values_.find(ToLowerAscii(key));
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

int IniSection::Int(std::wstring_view key, int fallback) const {
    const std::wstring text = Text(key);
    return text.empty() ? fallback : ParseInt(text);
}

double IniSection::Number(std::wstring_view key, double fallback) const {
    const std::wstring text = Text(key);
    return text.empty() ? fallback : ParseNumber(text);
}

bool UpdateSettingsFile(const std::function<void(IniText&)>& change) {
    // Never destroyed: a detached thread may still come here while the process ends.
    static std::mutex& lock = *new std::mutex;
    const std::lock_guard hold(lock);

    const std::optional<std::string> before = ReadWholeFile(g_settingsPath);
    if (!before && PathExists(g_settingsPath)) return false;

    IniText ini(DecodeSettingsFile(before.value_or("")));
    change(ini);
    const std::wstring text = ini.ToString();
    std::string after(kUtf16Mark);
    after.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return after == before || WriteWholeFile(g_settingsPath, after);
}
