// Puts a reader thread and a read-ahead buffer between a URL and the player.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/tag_text.h"
#include "platform/sound/sources/net/read_ahead.h"
#include "platform/sound/sources/net/url_reader.h"
#include "platform/sound/sources/open.h"

namespace sound {
namespace {

using namespace std::chrono_literals;

// Tells the player that a download is complete, whichever of the two is first.
class DownloadNotice {
public:
    // Waits for a call in progress on another thread.
    void SetListener(std::function<void()> listener) {
        const std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
        Deliver();
    }
    void Announce() {
        const std::lock_guard lock(mutex_);
        arrived_ = true;
        Deliver();
    }

private:
    void Deliver() {
        if (arrived_ && listener_) std::exchange(listener_, {})();
    }

    std::recursive_mutex mutex_;  // the listener may free the stream
    std::function<void()> listener_;
    bool arrived_ = false;
};

// What the source and its thread share. The thread is never joined, since a name look-up cannot be interrupted: it
// keeps this alive until it has noticed that the source is gone.
struct Shared {
    explicit Shared(const NetworkConfig& config) : client(config), reader(client, config.as_it_comes) {}

    HttpClient client;
    DownloadNotice download;
    UrlReader reader;  // the thread's own, but for its Info and Length

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<int> open_result;
    std::optional<ReadAhead> buffer;
    std::optional<std::int64_t> seek_to;
};

// Waits until there is something to do. False when the source is gone.
bool AwaitWork(Shared& shared, std::optional<std::int64_t>& seekTo) {
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&shared] {
        return shared.client.IsClosed() || shared.seek_to || !(shared.buffer->IsFull() || shared.buffer->HasEnded());
    });
    seekTo = std::exchange(shared.seek_to, {});
    shared.client.SetSeeking(false);
    return !shared.client.IsClosed();
}

void KeepBufferFull(Shared& shared) {
    constexpr std::size_t kBlockFrames = 8192;
    const int channels = shared.reader.Info().format.channels;
    std::vector<float> block(kBlockFrames * channels);
    std::optional<Tags> newTags;
    for (std::optional<std::int64_t> seekTo; AwaitWork(shared, seekTo);) {
        ReadResult result{0, ReadState::kEnded, {}};
        if (!seekTo || shared.reader.Seek(*seekTo)) result = shared.reader.Read(block.data(), kBlockFrames);
        if (result.new_tags) newTags = std::move(result.new_tags);

        const std::lock_guard lock(shared.mutex);
        if (shared.seek_to) continue;
        if (result.frames > 0) {
            shared.buffer->Push({block.begin(), block.begin() + result.frames * channels}, std::exchange(newTags, {}));
        }
        if (result.state == ReadState::kEnded) shared.buffer->End();
        shared.changed.notify_all();
    }
}

void RunReader(const std::shared_ptr<Shared>& owner, const std::string& url, const NetworkConfig& config) {
    Shared& shared = *owner;
    try {
        const int error = shared.reader.Open(url, [&shared] { shared.download.Announce(); });
        {
            const std::lock_guard lock(shared.mutex);
            if (!error) shared.buffer.emplace(shared.reader.Info().format, config);
            shared.open_result = error;
        }
        shared.changed.notify_all();
        if (!error) KeepBufferFull(shared);
    } catch (const std::exception&) {
        const std::lock_guard lock(shared.mutex);
        if (!shared.open_result) shared.open_result = BASS_ERROR_MEM;
        if (shared.buffer) shared.buffer->End();
        shared.changed.notify_all();
    }
    // Closing connections takes time, so it is this thread that lets go last.
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&shared] { return shared.client.IsClosed(); });
}

class UrlSource final : public Source {
public:
    UrlSource(const std::string& url, const NetworkConfig& config) : shared_(std::make_shared<Shared>(config)) {
        std::thread(RunReader, shared_, url, config).detach();
    }
    ~UrlSource() override {
        Shared& shared = *shared_;
        shared.download.SetListener({});
        const std::lock_guard lock(shared.mutex);
        shared_.reset();
        shared.client.Close();
        shared.changed.notify_all();
    }

    int AwaitOpen(std::chrono::milliseconds timeout) {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_for(lock, timeout, [this] { return shared_->open_result.has_value(); });
        return shared_->open_result.value_or(BASS_ERROR_TIMEOUT);
    }

    const SourceInfo& Info() const override { return shared_->reader.Info(); }
    std::optional<std::int64_t> Length() const override { return shared_->reader.Length(); }
    void OnDownloaded(std::function<void()> arrived) override { shared_->download.SetListener(std::move(arrived)); }

    ReadResult Read(float* samples, std::size_t frames) override {
        const std::lock_guard lock(shared_->mutex);
        shared_->changed.notify_all();
        return shared_->buffer->Read(samples, frames, ReadAhead::Clock::now());
    }

    bool Seek(std::int64_t frame) override {
        if (!Length()) return false;
        std::unique_lock lock(shared_->mutex);
        shared_->seek_to = frame;
        shared_->client.SetSeeking(true);
        shared_->buffer->Clear();
        shared_->changed.notify_all();
        // Time enough to decode what has been downloaded already, so that such a seek does not stall.
        shared_->changed.wait_for(lock, 25ms, [this] { return shared_->buffer->IsReady(); });
        return true;
    }

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace

OpenResult OpenUrlSource(const std::string& url, const NetworkConfig& config) try {
    // FFmpeg knows its schemes in lower case only.
    const std::string scheme = AsciiLower(url.substr(0, url.find("://")));
    if (scheme != "http" && scheme != "https") return {nullptr, BASS_ERROR_FILEOPEN};
    auto source = std::make_unique<UrlSource>(scheme + url.substr(scheme.size()), config);
    if (const int error = source->AwaitOpen(std::chrono::milliseconds(config.timeout_ms))) return {nullptr, error};
    return {std::move(source)};
} catch (const std::exception&) {
    return {nullptr, BASS_ERROR_MEM};
}

}  // namespace sound
