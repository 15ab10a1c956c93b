// Turns playlist files and folders into playlist entries. What cannot be read gives none.
#pragma once

#include <string>
#include <vector>

// Each line decoded by itself: as UTF-8 when it is valid, else in the system's code page.
std::vector<std::wstring> ReadPlaylistLines(const std::wstring& path);

struct PlsEntry {
    std::wstring file;
    std::wstring title;
};

// As they stand in the file, up to the first number that is missing.
std::vector<PlsEntry> ReadPlsEntries(const std::wstring& path);

std::vector<std::wstring> ReadPlaylistFile(const std::wstring& path);
// Appends the entries of a playlist file, and any other path itself.
void AppendFileOrPlaylist(const std::wstring& path, std::vector<std::wstring>& entries);

// Appends the supported audio files under the folder, depth first. Links are not followed.
void ScanFolderRecursive(const std::wstring& folder, std::vector<std::wstring>& entries, int level = 0);
// Replaces `entries` with the supported audio files beside `path`, and returns its index among them, or 0.
int LoadFolderOfFile(const std::wstring& path, std::vector<std::wstring>& entries);
