/*
 * Holds the path of yt-dlp in use behind a lock, and searches the disk for a copy. The two halves
 * are separate: FindYtdlp only returns what it finds, and SetYtdlpPath has to store it.
 */
#include "core/ytdlp_path.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/paths.h"
#include "core/text.h"

namespace {

constexpr wchar_t kFileName[] = L"yt-dlp.exe";

// Never destroyed: detached threads may still use them while the process ends.
std::mutex& g_ytdlpLock = *new std::mutex;
std::wstring& g_ytdlpPath = *new std::wstring;

}  // namespace

std::wstring GetYtdlpPath() {
    const std::lock_guard hold(g_ytdlpLock);
    // The copy is made before the lock is released.
    return g_ytdlpPath;
}

void SetYtdlpPath(const std::wstring& path) {
    const std::lock_guard hold(g_ytdlpLock);
    g_ytdlpPath = path;
}

std::wstring GetSelfUpdatedYtdlpPath() {
    const std::wstring folder = GetLocalAppFolder();
    return folder.empty() ? L"" : JoinPath(folder, kFileName);
}

std::wstring FindYtdlp() {
    const std::wstring exeFolder = GetExeFolder();
    // The order is the preference: the self-updated copy wins over those beside the program, and
    // these over PATH.
    std::vector<std::wstring> candidates = {GetSelfUpdatedYtdlpPath(), JoinPath(JoinPath(exeFolder, L"lib"), kFileName),
                                            JoinPath(exeFolder, kFileName)};

    const wchar_t* searchPath = _wgetenv(L"PATH");
    for (std::wstring_view rest = searchPath ? searchPath : L""; !rest.empty();) {
        const std::wstring folder = ReplaceAll(TakeUntil(rest, L';'), L"\"", L"");
        // A relative entry such as "." would lead to the current folder, so it is skipped.
        if (std::filesystem::path(folder).is_absolute() || folder.starts_with(L"\\\\")) {
            candidates.push_back(JoinPath(folder, kFileName));
        }
    }

    for (const std::wstring& candidate : candidates) {
        if (IsFile(candidate)) return candidate;
    }
    return {};
}
