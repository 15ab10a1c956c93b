/*
 * Runs one download on its own thread and reports the result to the main window. The thread gets a
 * job of its own, shares nothing with the manager but the cancel flag, and posts its message as
 * the last step.
 */
#include "online/downloads/download_worker.h"

#include "core/files.h"
#include "core/http.h"
#include "core/main_window.h"
#include "core/text.h"
#include "resources/ids.h"

namespace {

// The worker's own copy: it may outlive the manager.
struct DownloadJob {
    int id;
    std::wstring url;
    std::wstring path;
    std::shared_ptr<std::atomic<bool>> cancel;
};

// Posting does not wait for the window. It also lets StartDownloadThread report a failure while
// the manager holds its lock, which handling the message takes again.
void ReportFinish(int id, bool succeeded) { PostMessageW(g_mainWindow, WM_DOWNLOAD_FINISHED, id, succeeded); }

bool Download(const DownloadJob& job) {
    // Makes only the last folder of the path. The result is ignored, since the folder usually
    // exists.
    CreateDirectoryW(GetFolderPart(job.path).c_str(), nullptr);
    HttpResponse response(job.url, {.timeout = std::chrono::seconds(60), .cancel = job.cancel.get()});
    if (!response.IsSuccess()) return false;

    PendingFile file(job.path);
    // An empty piece ends the loop but does not prove success, hence the question to IsComplete
    // below.
    for (auto piece = response.Read(); !piece.empty(); piece = response.Read()) {
        if (!file.Write(piece)) return false;
    }
    // An empty file would pass for the episode ever after.
    return response.IsComplete() && response.BytesRead() > 0 && file.Commit();
}

DWORD WINAPI DownloadThreadProc(void* parameter) {
    const std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(parameter));
    const bool succeeded = Download(*job);
    ReportFinish(job->id, succeeded);
    return succeeded ? 0 : 1;
}

}  // namespace

void StartDownloadThread(DownloadItem& item) {
    auto* job = new DownloadJob{item.id, item.url, item.path, item.cancel};
    item.thread.reset(CreateThread(nullptr, 0, DownloadThreadProc, job, 0, nullptr));
    // From here on the job belongs to the thread, which may have deleted it already.
    if (item.thread) return;
    delete job;
    ReportFinish(item.id, false);
}
