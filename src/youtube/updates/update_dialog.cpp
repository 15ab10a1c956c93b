#include "youtube/updates/update_dialog.h"

#include <commctrl.h>

#include "core/controls.h"
#include "core/dialog.h"
#include "core/paths.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/window_translation.h"
#include "playback/scoped_flag.h"
#include "resources/ids.h"
#include "resources/update_ids.h"
#include "youtube/updates/update_check.h"
#include "youtube/updates/update_download.h"

namespace {

constexpr wchar_t kCheckCaption[] = L"Check for Updates";
constexpr std::chrono::milliseconds kCleanUpTime{500};

// From the question to the end of the download: two updates at once would install each other's file.
bool g_updateUnderWay = false;
// The record of the running download, while its dialog exists.
UpdateProgress* g_updateProgress = nullptr;

void ShowProgress(HWND dialog, UpdateProgress& progress) {
    constexpr double kMegabyte = 1 << 20;
    progress.report_pending = false;
    const std::uint64_t received = progress.received_bytes;
    const std::uint64_t total = progress.total_bytes;
    const int percent = total == 0 ? 0 : static_cast<int>(received * 100 / total);
    SendDlgItemMessageW(dialog, IDC_UPDATE_BAR, PBM_SETPOS, percent, 0);
    const std::wstring status = Utf8ToWide(
        FormatText("Downloading: %.1f MB / %.1f MB (%d%%)", received / kMegabyte, total / kMegabyte, percent));
    if (status != GetControlText(dialog, IDC_UPDATE_STATUS)) SetControlText(dialog, IDC_UPDATE_STATUS, status);
}

INT_PTR CALLBACK UpdateProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* progress = GetDialogState<UpdateProgress>(dialog, message, lParam);
    switch (message) {
        case WM_INITDIALOG:
            TranslateDialog(dialog);
            progress->dialog = dialog;
            g_updateProgress = progress;
            SendDlgItemMessageW(dialog, IDC_UPDATE_BAR, PBM_SETRANGE32, 0, 100);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) != IDCANCEL) return FALSE;
            progress->cancelled = true;
            return TRUE;
        case WM_UPDATE_PROGRESS:
            ShowProgress(dialog, *progress);
            return TRUE;
        case WM_UPDATE_DOWNLOAD_DONE:
        case WM_UPDATE_DOWNLOAD_FAILED:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            g_updateProgress = nullptr;
            return TRUE;
    }
    return FALSE;
}

void RunProgressDialog(HWND dialog) {
    for (MSG message = {}; g_updateProgress;) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            DestroyWindow(dialog);
            return PostQuitMessage(static_cast<int>(message.wParam));
        }
        if (IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void DownloadUpdate(HWND mainWindow, const UpdateInfo& update) {
    const auto progress = std::make_shared<UpdateProgress>();
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_UPDATE_PROGRESS), mainWindow,
                                     UpdateProgressDialogProc, reinterpret_cast<LPARAM>(progress.get()));
    if (dialog) {
        ShowWindow(dialog, SW_SHOW);
    } else {
        ShowMessage(mainWindow, L"Starting download...", L"Update", MB_OK);
    }

    const bool useInstaller = update.zip_url.empty() || (IsInstalledCopy() && !update.installer_url.empty());
    const std::future<void> settled =
        StartUpdateDownload({mainWindow, useInstaller ? update.installer_url : update.zip_url,
                             useInstaller ? update.installer_sha256 : update.zip_sha256, progress});
    RunProgressDialog(dialog);
    if (IsWindow(mainWindow)) return;

    // The program is ending: the thread gets a moment to delete its partial file.
    progress->cancelled = true;
    settled.wait_for(kCleanUpTime);
}

void OfferUpdate(HWND mainWindow, const UpdateInfo& update) {
    const ScopedFlag underWay(g_updateUnderWay);
    SpeakText("Update available. " + update.version);
    const std::wstring question = Utf8ToWide(FormatUpdateQuestion(update, GetRunningBuild()));
    if (ShowMessage(mainWindow, question, L"Update Available", MB_ICONQUESTION | MB_YESNO) == IDYES) {
        DownloadUpdate(mainWindow, update);
    }
}

}  // namespace

void HandleUpdateCheckResult(HWND mainWindow, const UpdateInfo& update, bool automatic) {
    if (update.update_available && !g_updateUnderWay) return OfferUpdate(mainWindow, update);
    if (automatic) return;

    if (!update.error.empty()) {
        ShowMessage(mainWindow, Utf8ToWide(update.error), kCheckCaption, MB_ICONERROR);
    } else if (!update.update_available) {
        const wchar_t* text = L"No updates available. You are running the latest version.";
        SpeakWidePtr(text);
        ShowMessage(mainWindow, text, kCheckCaption, MB_ICONINFORMATION);
    } else if (g_updateProgress) {
        SetActiveWindow(g_updateProgress->dialog);
    }
}
