/*
 * Reads sections of INI files and rewrites the settings file. ResolveSettingsPath has to run
 * first: it fills g_settingsPath and notes whether an existing file could be read. IniSection
 * takes its lines from the profile functions, or from the decoded whole file when the section is
 * too long for them. UpdateSettingsFile reads, decodes, edits, encodes and replaces the file under
 * one lock.
 */
#include "core/ini.h"

#include <cstring>
#include <mutex>

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"

namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";

// The program then runs on defaults, which must not replace what the file holds.
bool g_unreadableAtStart = false;

// The leading mark picks the encoding, and a text without one is ANSI.
std::wstring DecodeSettingsFile(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return DecodeUtf8OrAnsi(bytes.substr(kUtf8Mark.size()));
    if (!bytes.starts_with(kUtf16Mark)) return AnsiToWide(bytes);
    bytes.remove_prefix(kUtf16Mark.size());
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    // Copied rather than cast, as the bytes need not be aligned for wchar_t. An odd last byte is
    // dropped: 7 bytes after the mark give 3 characters.
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::vector<std::wstring> ReadSectionLines(const std::wstring& name, const std::wstring& path) {
    constexpr DWORD kLargestProfileSection = 32767;
    std::wstring joined(kLargestProfileSection, L'\0');
    // The count returned leaves out the final terminator. A section that does not fit gives the
    // size less two, here 32765.
    joined.resize(GetPrivateProfileSectionW(name.c_str(), joined.data(), kLargestProfileSection, path.c_str()));
    // Windows promises no more than that, which a long playlist exceeds.
    if (joined.size() >= kLargestProfileSection - 2)
        return IniText(DecodeSettingsFile(ReadWholeFile(path).value_or(""))).Lines(name);

    std::vector<std::wstring> lines;
    for (std::wstring_view rest = joined; !rest.empty();) lines.emplace_back(TakeUntil(rest, L'\0'));
    return lines;
}

// Empty when there is no file yet; none when there is one that cannot be read.
std::optional<std::string> ReadSettingsFile() {
    return PathExists(g_settingsPath) ? ReadWholeFile(g_settingsPath) : "";
}

}  // namespace

const std::wstring& ResolveSettingsPath() {
    g_settingsPath = JoinPath(GetDataFolder(), L"Lirabel.ini");
    // Only the success of this reading counts. A missing file passes as readable, so that a first
    // run can create it.
    g_unreadableAtStart = !ReadSettingsFile();
    return g_settingsPath;
}

IniSection::IniSection(const std::wstring& name, const std::wstring& path) {
    for (const std::wstring& line : ReadSectionLines(name, path)) {
        if (auto entry = ParseIniLine(line)) {
            // try_emplace keeps the first of two equal keys: "Volume=1" before "volume=2" gives 1.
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
    // Held from reading to writing, or two threads could each undo the other's change. `change`
    // must not call this function itself, since the mutex is not recursive.
    const std::lock_guard hold(lock);

    const std::optional<std::string> before = ReadSettingsFile();
    if (!before || g_unreadableAtStart) return false;

    IniText ini(DecodeSettingsFile(*before));
    change(ini);
    const std::wstring text = ini.ToString();
    std::string after(kUtf16Mark);
    after.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    // Equal bytes need no write. A file in another encoding differs here even when `change` did
    // nothing, and is converted.
    return after == before || WriteWholeFile(g_settingsPath, after);
}
