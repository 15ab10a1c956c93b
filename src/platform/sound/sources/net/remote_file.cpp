/*
 * Downloads a file into a temporary store in the order its readers need it, and serves reads from
 * what has arrived. The download thread loops through NextOffset, Request and Receive, which
 * appends each block to the store and enters it in pieces_, the map from file offsets to store
 * offsets. A reader that misses a byte leaves its offset in wanted_ and waits on changed_ until
 * the thread brings it or gives up, or the client is interrupted. mutex_ guards this shared state,
 * but is not held during network and disk work.
 */
#include "platform/sound/sources/net/remote_file.h"

#include <utility>

#include "platform/sound/sound.h"

namespace sound {

using namespace std::chrono_literals;

// The response must have a size. The thread is the last member, so it starts when all it uses is
// ready and the response has been read.
RemoteFile::RemoteFile(HttpClient& client, HttpResponse response, std::unique_ptr<DiskFile> store,
                       std::function<void()> arrived)
    : client_(client),
      url_(response.Location()),
      size_(*response.Size()),
      accepts_ranges_(response.AcceptsRanges()),
      store_(std::move(store)),
      arrived_(std::move(arrived)),
      thread_(&RemoteFile::Run, this, std::move(response)) {}

RemoteFile::~RemoteFile() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

const std::pair<const std::int64_t, RemoteFile::Piece>* RemoteFile::FindPiece(std::int64_t offset) const {
    // Only the last piece that starts at or before the offset can hold it. With pieces 0-100 and
    // 300-400, offset 350 finds the second and 200 finds none.
    auto piece = pieces_.upper_bound(offset);
    return piece != pieces_.begin() && offset < (--piece)->second.end ? &*piece : nullptr;
}

std::int64_t RemoteFile::FirstMissing(std::int64_t offset) const {
    while (const auto* piece = FindPiece(offset)) offset = piece->second.end;
    return offset;
}

std::int64_t RemoteFile::Arrived() const {
    const std::lock_guard lock(mutex_);
    return FirstMissing(0);
}

Access RemoteFile::Cost() const {
    if (Arrived() == size_) return Access::kLocal;
    return accepts_ranges_ ? Access::kRanges : Access::kSequential;
}

void RemoteFile::WaitForAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return given_up_ || FirstMissing(0) == size_; });
}

std::size_t RemoteFile::ReadAt(std::int64_t offset, std::span<char> bytes) {
    if (offset >= size_) return 0;
    std::unique_lock lock(mutex_);
    const auto* piece = FindPiece(offset);
    if (!piece) {
        // Makes NextOffset turn to this byte. The wait goes in slices of 20 ms because an
        // interrupted client does not signal changed_.
        wanted_ = offset;
        changed_.notify_all();
        while (!(piece = FindPiece(offset)) && !given_up_ && !client_.IsInterrupted()) changed_.wait_for(lock, 20ms);
        wanted_.reset();
        if (!piece) return 0;
    }
    const std::int64_t storedAt = piece->second.stored_at + (offset - piece->first);
    // A read stops at the end of its piece, as the next bytes may be stored elsewhere, so it can
    // return less than was asked for.
    bytes = AtMost(bytes, piece->second.end - offset);
    lock.unlock();
    return store_->ReadAt(storedAt, bytes);
}

std::optional<std::int64_t> RemoteFile::NextOffset(std::int64_t offset, bool mayJump) {
    // So little comes sooner by waiting than by asking anew.
    constexpr std::int64_t kNear = 64 * 1024;
    const std::lock_guard lock(mutex_);
    if (stopping_ || client_.IsClosed() || FirstMissing(0) == size_) return {};
    if (!mayJump && offset < size_ && !FindPiece(offset)) return offset;
    offset = FirstMissing(offset);
    // From 100,000, a wanted byte at 150,000 is waited for, while one at 200,000 or 50,000 is
    // jumped to. wanted_ stays set until its reader wakes, hence the check that the byte is still
    // missing.
    if (wanted_ && !FindPiece(*wanted_) && (*wanted_ < offset || *wanted_ - offset > kNear)) return wanted_;
    return offset < size_ ? offset : FirstMissing(0);
}

std::size_t RemoteFile::Receive(HttpResponse& response, std::int64_t offset) {
    char buffer[32 * 1024];
    std::unique_lock lock(mutex_);
    const auto next = pieces_.upper_bound(offset);
    // Stopping at the next piece keeps pieces from overlapping. Only this thread changes pieces_,
    // so the limit holds after the unlock.
    const std::int64_t gapEnd = next == pieces_.end() ? size_ : next->first;
    lock.unlock();

    const std::int64_t storedAt = *store_->Size();
    const std::int64_t read = response.Read(AtMost(buffer, gapEnd - offset));
    if (read == 0 || !store_->Append({buffer, static_cast<std::size_t>(read)})) return 0;

    lock.lock();
    const auto* before = FindPiece(offset - 1);
    // A piece grows only if the block follows it in the store too. After 0-1000 and then
    // 5000-6000, a block for 1000 is stored at 2000, not 1000, and becomes a new piece.
    if (before && before->second.stored_at + (offset - before->first) == storedAt) {
        pieces_[before->first].end += read;
    } else {
        pieces_[offset] = {offset + read, storedAt};
    }
    changed_.notify_all();
    return read;
}

std::optional<HttpResponse> RemoteFile::Request(std::int64_t offset) {
    auto response = client_.Get(url_, offset);
    // Another size means another file, such as an episode with other advertisements.
    if (response && response->Size() != size_) response.reset();
    return response;
}

bool RemoteFile::PauseBeforeRetry(int failures) {
    constexpr int kMaxFailures = 3;
    if (!accepts_ranges_ || failures > kMaxFailures || client_.Error() == BASS_ERROR_TIMEOUT) return false;
    std::unique_lock lock(mutex_);
    // Waits 0, 500 and 1000 ms before the three retries; stopping cuts the wait short.
    return !changed_.wait_for(lock, (failures - 1) * 500ms, [this] { return stopping_ || client_.IsClosed(); });
}

void RemoteFile::Download(std::optional<HttpResponse> response) {
    std::int64_t offset = 0;
    bool mayJump = accepts_ranges_;
    int failures = 0;
    while (const auto next = NextOffset(offset, mayJump)) {
        if (!response || *next != offset) {
            // The old response is kept until the new one is there. If that is refused, NextOffset
            // returns the present offset and reading goes on from the old one.
            auto moved = Request(*next);
            // A server that promised ranges and refuses one can still be heard to the end.
            if (!moved && response && std::exchange(mayJump, false)) continue;
            response = std::move(moved);
            offset = *next;
            mayJump = true;
        }
        if (const std::size_t read = response ? Receive(*response, offset) : 0) {
            offset += read;
            failures = 0;
            continue;
        }
        if ((response && response->HasTimedOut()) || !PauseBeforeRetry(++failures)) return;
        response.reset();
    }
}

void RemoteFile::Run(HttpResponse response) {
    try {
        Download(std::move(response));
    } catch (const std::bad_alloc&) {
        // What has arrived can still be played.
    }
    {
        const std::lock_guard lock(mutex_);
        // Set however the download ended, or readers of missing bytes would go on waiting.
        given_up_ = true;
    }
    changed_.notify_all();
    if (Arrived() == size_) arrived_();
}

}  // namespace sound
