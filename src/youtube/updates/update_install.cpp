#include "youtube/updates/update_install.h"

#include "core/dialog.h"
#include "core/files.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/text.h"
#include "youtube/updates/release_answers.h"
#include "youtube/updates/update_script.h"

#include <shellapi.h>

namespace {

// Both describe the latest download.
bool g_updateIsInstaller = false;
std::wstring g_updateTempToken;

std::wstring MakeUpdateTempToken() {
    return Utf8ToWide(FormatText("%llx%lx", GetTickCount64(), GetCurrentProcessId()));
}

std::wstring GetUpdateInstallerTempPath() { return GetTempFolder() + L"Lirabel-Setup-" + g_updateTempToken + L".exe"; }

std::wstring GetUpdateZipTempPath() { return GetTempFolder() + L"Lirabel-update-" + g_updateTempToken + L".zip"; }

std::wstring GetUpdateTempPath() { return g_updateIsInstaller ? GetUpdateInstallerTempPath() : GetUpdateZipTempPath(); }

bool Launch(const std::wstring& file, const wchar_t* arguments, const wchar_t* folder, int show) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", file.c_str(), arguments, folder, show)) > 32;
}

bool LaunchUpdateScript(const std::wstring& zip) {
    const std::wstring folder = GetExeFolder();
    const std::wstring script = JoinPath(folder, L"update.bat");
    return WriteWholeFile(script, MakeUpdateScript(zip, folder, GetFileNamePart(GetExePath()))) &&
           Launch(script, nullptr, GetFolderPart(script).c_str(), SW_HIDE);
}

void ShowUpdateError(const wchar_t* text) { ShowMessage(GetMessageBoxOwner(), text, L"Update Error", MB_ICONERROR); }

}  // namespace

std::wstring PrepareUpdateFile(const std::string& url) {
    g_updateIsInstaller = NamesInstaller(url);
    g_updateTempToken = MakeUpdateTempToken();
    return GetUpdateTempPath();
}

void ApplyDownloadedUpdate() {
    const std::wstring file = GetUpdateTempPath();
    if (!PathExists(file)) return ShowUpdateError(L"Update file not found. The download may have failed.");
    if (g_updateIsInstaller) {
        if (!Launch(file, L"/SILENT", nullptr, SW_SHOWNORMAL)) return ShowUpdateError(L"Failed to launch installer.");
    } else if (!LaunchUpdateScript(file)) {
        return ShowUpdateError(L"Failed to launch update script.");
    }
    PostMessageW(g_mainWindow, WM_CLOSE, 0, 0);
}
