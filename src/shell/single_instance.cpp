/*
 * Passes the paths of a second start to the running instance, and gathers them there.
 * HandOverToRunningInstance decides whether this process goes on; if it does, AddCommandLineFiles
 * fills the playlist and PlayCommandLineFiles starts it and the clock. A path received shortly
 * after that joins the playlist. Others collect in g_pendingFiles until a timer lets
 * OpenPendingFiles play them.
 */
#include "shell/single_instance.h"

#include "core/ini.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/win/handles.h"
#include "playback/playlist.h"
#include "playback/playlist_files.h"
#include "playback/playlist_input.h"
#include "resources/ids.h"
#include "shell/tray.h"
#include "shell/window_proc.h"

#include <shellapi.h>

#include <utility>
#include <vector>

namespace {

constexpr ULONG_PTR kFirstPath = 1;
constexpr ULONG_PTR kFurtherPath = 2;
constexpr DWORD kBatchDelayMs = 300;

// Held until the process ends.
win::Handle g_instanceMutex;
DWORD g_startTick = 0;
std::vector<std::wstring> g_pendingFiles;

// The arguments that name something. They are made absolute: another instance has another current folder.
std::vector<std::wstring> GetCommandLinePaths() {
    int count = 0;
    const win::LocalMemory<wchar_t*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> paths;
    // Argument 0 is the program itself. If the command line could not be split, the pointer is
    // null and the loop does not run.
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
        // Sending waits for the receiver, so the path and the record stay valid while it reads
        // them. WM_COPYDATA must not be posted.
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    }
}

// Any program may send the record, so its terminating zero is not relied on.
std::wstring ReadForwardedPath(const COPYDATASTRUCT* record) {
    if (!record || !record->lpData || (record->dwData != kFirstPath && record->dwData != kFurtherPath)) return {};
    const auto* text = static_cast<const wchar_t*>(record->lpData);
    // The size of the record bounds the search for the zero: 22 bytes allow at most 11 characters.
    return {text, wcsnlen(text, record->cbData / sizeof(wchar_t))};
}

}  // namespace

bool HandOverToRunningInstance() {
    ResolveSettingsPath();
    const bool severalAllowed = IniSection(L"Playback").Int(L"AllowMultipleInstances", 0) != 0;
    std::vector<std::wstring> paths = GetCommandLinePaths();

    g_instanceMutex.reset(CreateMutexW(nullptr, TRUE, L"LirabelSingleInstance"));
    // The mutex is opened even if it exists already, and only the last error tells, so it must be
    // read right after the call. Where several instances are allowed, a start without paths goes
    // on by itself, while one with paths still hands them over.
    if (GetLastError() != ERROR_ALREADY_EXISTS || (severalAllowed && paths.empty())) return false;
    HWND window = FindWindowW(kMainWindowClass, nullptr);
    if (!window) return false;

    ForwardPaths(window, paths);
    return true;
}

void AddCommandLineFiles() {
    for (const std::wstring& path : GetCommandLinePaths()) AppendFileOrPlaylist(path, g_playlist);
}

void PlayCommandLineFiles() {
    g_startTick = GetTickCount();
    PlayFiles(g_playlist);
}

void ReceiveForwardedPath(const COPYDATASTRUCT* record) {
    const std::wstring path = ReadForwardedPath(record);
    if (!PathExists(path)) return;

    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const bool justStarted = GetTickCount() - g_startTick < kBatchDelayMs;
    if (justStarted && !g_disableBatchDelay && !g_playlist.empty()) return AppendFileOrPlaylist(path, g_playlist);
    AppendFileOrPlaylist(path, g_pendingFiles);
    // Setting the same timer again restarts it. Paths that arrive at 0, 200 and 400 ms are due
    // together at 700 ms.
    SetTimer(g_mainWindow, TIMER_BATCH_OPEN, g_disableBatchDelay ? 0 : kBatchDelayMs, nullptr);
}

void OpenPendingFiles() {
    // A switch that waits in a message box would ignore them: the timer comes again.
    if (g_switching) return;
    KillTimer(g_mainWindow, TIMER_BATCH_OPEN);
    if (g_pendingFiles.empty()) return;
    // The list is emptied before PlayFiles runs, so paths that arrive meanwhile start a new batch.
    PlayFiles(std::exchange(g_pendingFiles, {}));
    if (g_bringToFront) RestoreFromTray(g_mainWindow);
}
