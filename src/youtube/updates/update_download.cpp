#include "youtube/updates/update_download.h"

#include <thread>

#include "core/text.h"
#include "resources/ids.h"
#include "youtube/updates/update_install.h"
#include "youtube/updates/verified_download.h"
#include "youtube/worker.h"

namespace {

constexpr int kMostRedirects = 5;
constexpr std::chrono::milliseconds kDialogClosingTime{100};

void TellDialog(const UpdateDownloadJob& job, UINT message) {
    if (job.progress->dialog) PostMessageW(job.progress->dialog, message, 0, 0);
}

// Not through ShowMessage, which belongs to the UI thread.
void ShowFailure(const UpdateDownloadJob& job) {
    MessageBoxW(job.main_window, L"Failed to download update.", L"Error", MB_ICONERROR);
}

bool UpdateProgressCallback(const UpdateDownloadJob& job, std::uint64_t received, std::uint64_t total) {
    UpdateProgress& progress = *job.progress;
    progress.total_bytes = total;
    progress.received_bytes = received;
    if (!progress.report_pending.exchange(true)) TellDialog(job, WM_UPDATE_PROGRESS);
    return !progress.cancelled;
}

bool DownloadUpdateFile(const UpdateDownloadJob& job, const std::wstring& target) {
    return HttpDownloadFile(
        {.url = Utf8ToWide(job.url), .redirects_left = kMostRedirects, .cancel = &job.progress->cancelled}, job.sha256,
        target, std::bind_front(UpdateProgressCallback, std::cref(job)));
}

void UpdateDownloadThreadProc(const UpdateDownloadJob& job, const std::wstring& target, std::promise<void> settled) {
    const bool succeeded = DownloadUpdateFile(job, target);
    TellDialog(job, succeeded ? WM_UPDATE_DOWNLOAD_DONE : WM_UPDATE_DOWNLOAD_FAILED);
    settled.set_value();
    std::this_thread::sleep_for(kDialogClosingTime);

    if (job.progress->cancelled) {
        DeleteFileW(target.c_str());
    } else if (succeeded) {
        PostMessageW(job.main_window, WM_UPDATE_DOWNLOADED, 0, 0);
    } else {
        ShowFailure(job);
    }
}

}  // namespace

std::future<void> StartUpdateDownload(const UpdateDownloadJob& job) {
    const std::wstring target = PrepareUpdateFile(job.url);
    std::promise<void> settled;
    std::future<void> result = settled.get_future();
    if (!StartWorker(UpdateDownloadThreadProc, job, target, std::move(settled))) {
        TellDialog(job, WM_UPDATE_DOWNLOAD_FAILED);
        ShowFailure(job);
    }
    return result;
}
