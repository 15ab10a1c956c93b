/*
 * Finds the folders of the program and its data, and tests and compares paths. An empty string
 * stands for an unknown folder, and MakeFolderIn passes it on. GetDataFolder, for one, then falls
 * back on the program's own folder.
 */
#include "core/paths.h"

#include <windows.h>

#include <shlobj.h>

#include "core/text.h"

namespace {

constexpr DWORD kLongestPath = 32768;

std::wstring MakeOwnFolderIn(int csidl) { return MakeFolderIn(GetShellFolder(csidl), L"Lirabel"); }

}  // namespace

std::wstring GetExePath() {
    std::wstring path(kLongestPath, L'\0');
    // The length is 0 on failure, which makes the path empty and GetExeFolder ".".
    return path.substr(0, GetModuleFileNameW(nullptr, path.data(), kLongestPath));
}

std::wstring GetExeFolder() {
    const std::wstring path = GetExePath();
    const auto separator = path.find_last_of(L"\\/");
    return separator == path.npos ? L"." : path.substr(0, separator);
}

bool IsInstalledCopy() { return PathExists(JoinPath(GetExeFolder(), L"installed.txt")); }

std::wstring GetShellFolder(int csidl) {
    wchar_t folder[MAX_PATH];
    // Only S_OK will do: S_FALSE means that the folder is known but does not exist.
    return SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK ? folder : L"";
}

std::wstring GetDataFolder() {
    const std::wstring roaming = IsInstalledCopy() ? MakeOwnFolderIn(CSIDL_APPDATA) : L"";
    return roaming.empty() ? GetExeFolder() : roaming;
}

std::wstring GetLocalAppFolder() { return MakeOwnFolderIn(CSIDL_LOCAL_APPDATA); }

std::wstring GetTempFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(std::size(folder), folder);
    // When the buffer is too small, Windows returns the size it needs instead of a length.
    return {folder, length < std::size(folder) ? length : 0};
}

std::wstring MakeFolderIn(const std::wstring& parent, std::wstring_view name) {
    if (parent.empty()) return {};
    std::wstring folder = JoinPath(parent, name);
    // Fails when the folder is already there, which is fine. The path is returned even if nothing
    // could be created, and just the last level is ever made.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

bool PathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFile(const std::wstring& path) { return PathExists(path) && !IsFolder(path); }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The error value has all bits set, the folder bit included, so it must be ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring MakeAbsolute(const std::wstring& path) {
    std::wstring absolute(kLongestPath, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), kLongestPath, absolute.data(), nullptr);
    // Zero is a failure and a larger value the size needed; both leave the path as given.
    return length > 0 && length < kLongestPath ? absolute.substr(0, length) : path;
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    const int length = static_cast<int>(a.size());
    // An empty view may hold a null pointer, which the comparison would reject.
    return a.empty() || CompareStringOrdinal(a.data(), length, b.data(), length, TRUE) == CSTR_EQUAL;
}
