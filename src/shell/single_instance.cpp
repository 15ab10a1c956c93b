#include "shell/single_instance.h"

#include "core/ini.h"
#include "core/paths.h"
#include "platform/win/handles.h"
#include "shell/window_proc.h"

#include <shellapi.h>

#include <vector>

namespace {

constexpr ULONG_PTR kFirstPath = 1;
constexpr ULONG_PTR kFurtherPath = 2;

// Held until the process ends.
win::Handle g_instanceMutex;

// The arguments that name something. They are made absolute: another instance has another current folder.
std::vector<std::wstring> GetCommandLinePaths() {
    int count = 0;
    const win::LocalMemory<wchar_t*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> paths;
    for (int i = 1; arguments && i < count; ++i) {
        if (PathExists(arguments.get()[i])) paths.push_back(MakeAbsolute(arguments.get()[i]));
    }
    return paths;
}

void ForwardPaths(HWND window, std::vector<std::wstring>& paths) {
    // Windows lets the other instance come to the front only with this one's leave.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);

    for (std::wstring& path : paths) {
        COPYDATASTRUCT record = {&path == paths.data() ? kFirstPath : kFurtherPath,
                                 static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)), path.data()};
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    }
}

}  // namespace

bool HandOverToRunningInstance() {
    ResolveSettingsPath();
    const bool severalAllowed = IniSection(L"Playback").Int(L"AllowMultipleInstances", 0) != 0;
    std::vector<std::wstring> paths = GetCommandLinePaths();

    g_instanceMutex.reset(CreateMutexW(nullptr, TRUE, L"LirabelSingleInstance"));
    if (GetLastError() != ERROR_ALREADY_EXISTS || (severalAllowed && paths.empty())) return false;
    HWND window = FindWindowW(kMainWindowClass, nullptr);
    if (!window) return false;

    ForwardPaths(window, paths);
    return true;
}
