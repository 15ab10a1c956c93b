#include "playback/playlist_files.h"

#include <algorithm>
#include <optional>

#include "core/files.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "playback/playlist_text.h"

namespace {

bool IsAudioEntry(const FolderEntry& entry) {
    return !entry.is_folder && IsSupportedAudioFile(GetExtension(entry.name));
}

void AppendResolved(const std::wstring& line, const std::wstring& playlistPath, std::vector<std::wstring>& entries) {
    std::wstring entry = ResolvePlaylistEntry(line, playlistPath);
    if (!IsStreamUrl(entry) && IsFolder(entry)) return ScanFolderRecursive(entry, entries);
    entries.push_back(std::move(entry));
}

std::vector<std::wstring> ReadM3uPlaylist(const std::wstring& path) {
    std::vector<std::wstring> entries;
    for (const std::wstring& line : ReadPlaylistLines(path)) {
        if (!line.starts_with(L'#')) AppendResolved(line, path, entries);
    }
    return entries;
}

std::vector<std::wstring> ReadPlsPlaylist(const std::wstring& path) {
    std::vector<std::wstring> entries;
    for (const PlsEntry& entry : ReadPlsEntries(path)) AppendResolved(entry.file, path, entries);
    return entries;
}

}  // namespace

std::vector<std::wstring> ReadPlaylistLines(const std::wstring& path) {
    const std::string bytes = ReadWholeFile(path).value_or("");
    std::vector<std::wstring> lines;
    for (const std::string_view line : SplitPlaylistLines(bytes)) {
        if (std::wstring text = DecodeUtf8OrAnsi(line); !text.empty()) lines.push_back(std::move(text));
    }
    return lines;
}

std::vector<PlsEntry> ReadPlsEntries(const std::wstring& path) {
    constexpr int kMostEntries = 1000;
    // The profile functions look for a bare name in the Windows folder.
    const IniSection list(L"playlist", MakeAbsolute(path));
    std::vector<PlsEntry> entries;
    for (int number = 1; number <= kMostEntries; ++number) {
        const std::wstring file = list.Text(L"File" + std::to_wstring(number));
        if (file.empty()) break;
        entries.push_back({CutText(file, 4095), CutText(list.Text(L"Title" + std::to_wstring(number)), 511)});
    }
    return entries;
}

std::vector<std::wstring> ReadPlaylistFile(const std::wstring& path) {
    const std::wstring extension = GetExtension(path);
    if (extension.empty()) return {};
    return extension == L".pls" ? ReadPlsPlaylist(path) : ReadM3uPlaylist(path);
}

void AppendFileOrPlaylist(const std::wstring& path, std::vector<std::wstring>& entries) {
    if (!IsPlaylistFile(path)) return entries.push_back(path);
    std::ranges::move(ReadPlaylistFile(path), std::back_inserter(entries));
}

void ScanFolderRecursive(const std::wstring& folder, std::vector<std::wstring>& entries, int level) {
    constexpr int kDeepestLevel = 32;
    if (level > kDeepestLevel) return;
    for (const FolderEntry& entry : ListFolder(JoinPath(folder, L"*")).value_or(std::vector<FolderEntry>{})) {
        if (entry.is_link) continue;
        if (entry.is_folder) ScanFolderRecursive(JoinPath(folder, entry.name), entries, level + 1);
        if (IsAudioEntry(entry)) entries.push_back(JoinPath(folder, entry.name));
    }
}

int LoadFolderOfFile(const std::wstring& path, std::vector<std::wstring>& entries) {
    const std::wstring folder = GetFolderPart(path);
    const std::wstring name = GetFileNamePart(path);
    const auto listing = folder.empty() ? std::nullopt : ListFolder(folder + L"*");
    if (!listing) {
        entries = {folder + name};
        return 0;
    }

    // The first name that matches but for case, unless a folder that tells case apart holds the very name.
    std::optional<int> alike, same;
    entries.clear();
    for (const FolderEntry& entry : *listing) {
        if (!IsAudioEntry(entry)) continue;
        const int index = static_cast<int>(entries.size());
        if (!alike && EqualsIgnoringCase(entry.name, name)) alike = index;
        if (!same && entry.name == name) same = index;
        entries.push_back(folder + entry.name);
    }
    return same.value_or(alike.value_or(0));
}
