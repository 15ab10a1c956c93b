#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sound/sources/disk_file.h"
#include "platform/sound/sources/net/http_client.h"

namespace sound {

// A file of known length on a server. A thread of its own downloads all of it into a temporary file: first what is
// being waited for and what follows that, then the parts passed over.
class RemoteFile final : public ByteInput {
public:
    // `arrived` is called on that thread when nothing is missing any more.
    RemoteFile(HttpClient& client, HttpResponse response, std::unique_ptr<DiskFile> store,
               std::function<void()> arrived);
    // Waits for the request in progress, so the client is best closed first.
    ~RemoteFile() override;

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override;
    std::optional<std::int64_t> Size() const override { return size_; }
    Access Cost() const override;
    std::int64_t Arrived() const override;

    void WaitForAll(std::chrono::milliseconds limit);

private:
    struct Piece {
        std::int64_t end;
        std::int64_t stored_at;
    };

    void Run(HttpResponse response);
    void Download(std::optional<HttpResponse> response);
    // Where a download that stands at `offset` should go on; none when it is over.
    std::optional<std::int64_t> NextOffset(std::int64_t offset, bool mayJump);
    std::optional<HttpResponse> Request(std::int64_t offset);
    // After so many failures in a row. False when there is no point in trying again.
    bool PauseBeforeRetry(int failures);
    // Returns the bytes received and stored.
    std::size_t Receive(HttpResponse& response, std::int64_t offset);
    // These need the lock.
    const std::pair<const std::int64_t, Piece>* FindPiece(std::int64_t offset) const;
    std::int64_t FirstMissing(std::int64_t offset) const;

    HttpClient& client_;
    const std::string url_;
    const std::int64_t size_;
    const bool accepts_ranges_;
    const std::unique_ptr<DiskFile> store_;
    const std::function<void()> arrived_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::int64_t, Piece> pieces_;  // by their start; they do not overlap
    std::optional<std::int64_t> wanted_;    // a missing byte that is being waited for
    bool given_up_ = false;                 // nothing more will come
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace sound
