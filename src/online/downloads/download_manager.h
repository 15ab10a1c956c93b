// Saves files in the background, a few at a time, and speaks one summary when the last has ended.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/handles.h"

struct DownloadRequest {
    std::wstring title;
    std::wstring path;
    std::wstring url;
};

struct DownloadItem : DownloadRequest {
    int id;
    win::Handle thread;  // null while pending, and when the worker did not start
    std::shared_ptr<std::atomic<bool>> cancel;
};

// The workers never touch it: they share only their item's cancel flag, and report with WM_DOWNLOAD_FINISHED.
class DownloadManager {
public:
    // A request is dropped, silently, when its URL is already under way or its file exists.
    void EnqueueDownload(const std::wstring& url, const std::wstring& path, const std::wstring& title);
    void EnqueueDownloads(const std::vector<DownloadRequest>& requests);
    // What is pending or running. None of it has its file yet.
    std::vector<DownloadRequest> ListUnfinished() const;

    void HandleDownloadFinished(int id, bool succeeded);
    // When the process ends: cancels everything, and gives the workers a moment to stop.
    void ShutdownDownloadManager();

private:
    static constexpr std::size_t kMaxActive = 3;

    void StartPendingDownloads();
    // These two are called with the lock held.
    bool IsIdle() const { return pending_.empty() && active_.empty(); }
    std::string FormatSummary() const;

    mutable std::mutex lock_;
    std::deque<DownloadItem> pending_;  // oldest first
    std::map<int, DownloadItem> active_;
    int next_id_ = 1;
    int batch_total_ = 0;  // what the latest request queued
    // Since the manager was last idle, so that a later request cannot hide an earlier failure.
    int batch_ok_ = 0;
    int batch_failed_ = 0;
};

DownloadManager& GetDownloadManager();
