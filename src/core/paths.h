// Where the program and its data are.
#pragma once

#include <string>
#include <string_view>

std::wstring GetExePath();
std::wstring GetExeFolder();
// The installer leaves "installed.txt" beside the program.
bool IsInstalledCopy();

// The folder of a CSIDL_* value; empty when Windows knows none.
std::wstring GetShellFolder(int csidl);
// Holds the settings and the database: the user's roaming folder for an installed copy, else the program's own.
std::wstring GetDataFolder();
// Holds the log, the YouTube cache and the self-updated yt-dlp. Created when missing; empty when unknown.
std::wstring GetLocalAppFolder();
// Ends with a backslash; empty when unknown.
std::wstring GetTempFolder();
// The path of that subfolder, which is created when missing; empty when `parent` is.
std::wstring MakeFolderIn(const std::wstring& parent, std::wstring_view name);

bool PathExists(const std::wstring& path);
bool IsFile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
std::wstring MakeAbsolute(const std::wstring& path);
// As the file system compares names: the case of every letter is ignored.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b);
