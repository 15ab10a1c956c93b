#include "youtube/updates/ytdlp_report.h"

#include "core/dialog.h"
#include "core/logger.h"
#include "core/main_window.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/ytdlp_path.h"
#include "playback/video/mpv_library.h"
#include "youtube/process.h"
#include "youtube/ytdlp.h"

namespace {

// Empty when it does not run. What it prints with a failing exit code is a complaint, not a version.
std::wstring QueryYtdlpVersion(const std::wstring& path) {
    const BlockingWork blocking;
    const auto run =
        RunHiddenProcess(path, L"--version", {.silence = kLongestSilence, .exit_wait = std::chrono::seconds(10)});
    return run && run->exit_code.value_or(0) == 0 ? Utf8ToWide(Trim(run->output)) : L"";
}

std::wstring DescribeWorkingYtdlp(const std::wstring& path, const std::wstring& version) {
    std::wstring text = Translate("yt-dlp is working.\n\nPath: ") + path + L"\n";
    text += Translate("Version: ") + version + L"\n\n";
    text += Translate("libmpv (for video / fallback): ");
    text += Translate(IsVideoLibraryAvailable() ? "available" : "not available");
    return text + L"\n\n" + Translate("If a YouTube video still fails, check the log file at:\n") + GetLogFilePath();
}

void ShowReport(const std::wstring& text, UINT icon) {
    ShowMessage(g_mainWindow, text, Translate("Test YouTube playback"), icon);
}

}  // namespace

void TestYouTubePlayback() {
    if (!IsYtdlpAvailable()) {
        return ShowReport(Translate("yt-dlp not found.\n\nLirabel looks for it in:\n"
                                    "  - %LOCALAPPDATA%\\Lirabel\\yt-dlp.exe\n"
                                    "  - <install>\\lib\\yt-dlp.exe\n"
                                    "  - system PATH"),
                          MB_ICONWARNING);
    }
    const std::wstring path = GetYtdlpPath();
    const std::wstring version = QueryYtdlpVersion(path);
    if (version.empty()) {
        return ShowReport(Translate("yt-dlp is present but failed to run.\n\nPath: ") + path, MB_ICONERROR);
    }
    ShowReport(DescribeWorkingYtdlp(path, version), MB_ICONINFORMATION);
}
