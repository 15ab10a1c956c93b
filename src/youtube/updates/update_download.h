// The thread that downloads and verifies an update.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

// Shared by the progress dialog and the thread; it lives until both have ended.
struct UpdateProgress {
    HWND dialog = nullptr;  // set before the thread starts; null without one
    std::atomic<bool> cancelled = false;
    std::atomic<std::uint64_t> total_bytes = 0;  // 0 when not announced
    std::atomic<std::uint64_t> received_bytes = 0;
    // Set while a WM_UPDATE_PROGRESS waits in the queue: a flood of them would keep the keys from the dialog.
    std::atomic<bool> report_pending = false;
};

struct UpdateDownloadJob {
    HWND main_window;
    std::string url;
    std::string sha256;
    std::shared_ptr<UpdateProgress> progress;
};

// The detached thread reports its progress and its end to the dialog. Unless it was cancelled, it then posts
// WM_UPDATE_DOWNLOADED to the main window or shows its failure. The result is ready once no partial file is left.
std::future<void> StartUpdateDownload(const UpdateDownloadJob& job);
