/*
 * Queues downloads and runs a few at a time on worker threads. Requests enter pending_, move to
 * active_ when their thread starts, and leave it when the finish message reaches
 * HandleDownloadFinished, which then fills the free place. The lock guards both containers and the
 * counts of the batch.
 */
#include "online/downloads/download_manager.h"

#include <unordered_set>
#include <utility>

#include "core/paths.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "online/downloads/download_worker.h"

namespace {

constexpr DWORD kExitWaitMs = 3000;

}  // namespace

DownloadManager& GetDownloadManager() {
    static DownloadManager manager;
    return manager;
}

void DownloadManager::EnqueueDownload(const std::wstring& url, const std::wstring& path, const std::wstring& title) {
    EnqueueDownloads({{title, path, url}});
}

void DownloadManager::EnqueueDownloads(const std::vector<DownloadRequest>& requests) {
    std::unordered_set<std::wstring> underWay;
    for (const DownloadRequest& request : ListUnfinished()) underWay.insert(request.url);
    {
        const std::lock_guard hold(lock_);
        // Tested before anything is queued; with downloads still under way the counts go on.
        if (IsIdle()) batch_ok_ = batch_failed_ = 0;
        int queued = 0;
        for (const DownloadRequest& request : requests) {
            // The insertion also catches a URL that occurs twice within the same requests.
            if (PathExists(request.path) || !underWay.insert(request.url).second) continue;
            pending_.push_back({request, next_id_++, nullptr, std::make_shared<std::atomic<bool>>(false)});
            ++queued;
        }
        if (queued > 0) batch_total_ = queued;
    }
    StartPendingDownloads();
}

std::vector<DownloadRequest> DownloadManager::ListUnfinished() const {
    const std::lock_guard hold(lock_);
    std::vector<DownloadRequest> requests(pending_.begin(), pending_.end());
    for (const auto& [id, item] : active_) requests.push_back(item);
    return requests;
}

void DownloadManager::StartPendingDownloads() {
    const std::lock_guard hold(lock_);
    // Of five new requests, three start at once and two wait for a place.
    while (active_.size() < kMaxActive && !pending_.empty()) {
        DownloadItem& item = pending_.front();
        // Starts before the move, so that the thread handle moves along with the item. A worker
        // may finish at once, but its report waits for this lock and then finds the item in
        // active_.
        StartDownloadThread(item);
        active_.emplace(item.id, std::move(item));
        pending_.pop_front();
    }
}

void DownloadManager::HandleDownloadFinished(int id, bool succeeded) {
    std::string summary;
    {
        const std::lock_guard hold(lock_);
        // An id that is no longer listed, as after a shutdown, changes nothing.
        if (active_.erase(id) == 0) return;
        ++(succeeded ? batch_ok_ : batch_failed_);
        // While others are pending this is false even if nothing runs, so the summary waits for
        // the last one.
        if (IsIdle()) summary = FormatSummary();
    }
    if (!summary.empty()) SpeakText(summary);
    StartPendingDownloads();
}

std::string DownloadManager::FormatSummary() const {
    if (batch_failed_ == 0)
        return batch_total_ == 1 ? "Download complete" : FormatText("%d downloads complete", batch_ok_);
    // Three successes and two failures give "3 complete, 2 failed"; a single failed request gets
    // the shorter text.
    if (batch_total_ == 1 && batch_ok_ == 0) return "Download failed";
    return FormatText("%d complete, %d failed", batch_ok_, batch_failed_);
}

void DownloadManager::ShutdownDownloadManager() {
    std::map<int, DownloadItem> running;
    {
        const std::lock_guard hold(lock_);
        pending_.clear();
        // Takes the items out but keeps their handles open until the wait is over. Reports that
        // arrive later find no item.
        running.swap(active_);
    }
    std::vector<HANDLE> threads;
    for (const auto& [id, item] : running) {
        *item.cancel = true;
        if (item.thread) threads.push_back(item.thread.get());
    }
    // One wait covers all the threads, so the exit is held up by three seconds at most, not three
    // for each. kMaxActive keeps their number well below what the call accepts.
    if (!threads.empty()) WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, kExitWaitMs);
}
