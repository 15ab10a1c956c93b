// The system's dialogs for choosing files and folders. An empty result means that the user cancelled.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct FileFilter {
    std::wstring name;
    std::wstring patterns;  // "*.m3u;*.pls"
};

struct FileRequest {
    HWND owner;
    std::vector<FileFilter> filters;
    std::wstring title = {};  // empty: the system's
    std::wstring initial_name = {};
};

std::wstring ChooseFileToOpen(const FileRequest& request);
std::vector<std::wstring> ChooseFilesToOpen(const FileRequest& request);
// Asks before overwriting. `extension`, without its dot, is added to a name that has none.
std::wstring ChooseFileToSave(const FileRequest& request, const wchar_t* extension);
std::wstring ChooseFolder(HWND owner, const std::wstring& title, bool mayCreate);
