#include "platform/sound/encoders/encoder.h"

#include <utility>

namespace sound {
namespace {

// Some minutes of ordinary sound. A disk that falls further behind ends the recording, rather than leave a hole in it.
constexpr std::size_t kMaxQueuedSamples = 32 * 1024 * 1024;

}  // namespace

int Encoder::Start(const std::filesystem::path& path, const Encoding& encoding, int kbps) {
    std::lock_guard guard(thread_mutex_);
    try {
        const int error = writer_.Open(path, encoding, kbps, format_);
        if (error == BASS_OK) thread_ = std::thread(&Encoder::Run, this);
        return error;
    } catch (const std::exception&) {
        return BASS_ERROR_MEM;
    }
}

void Encoder::Write(std::span<const float> samples) {
    std::lock_guard guard(mutex_);
    if (queued_samples_ + samples.size() > kMaxQueuedSamples) accepting_ = false;
    if (accepting_) {
        queue_.emplace_back(samples.begin(), samples.end());
        queued_samples_ += samples.size();
    }
    changed_.notify_one();
}

void Encoder::Stop() {
    std::shared_ptr<Notice> notice;
    {
        std::lock_guard guard(mutex_);
        notice.swap(notice_);
    }
    if (notice) notice->Cancel();
    if (const auto channel = channel_.lock()) channel->RemoveTap(this);
    Finish();
}

void Encoder::SetNotice(std::shared_ptr<Notice> notice) {
    std::lock_guard guard(mutex_);
    notice_ = std::move(notice);
    if (ended_) notice_->Post();
}

void Encoder::Finish() {
    {
        std::lock_guard guard(mutex_);
        accepting_ = false;
    }
    changed_.notify_one();
    std::lock_guard guard(thread_mutex_);
    if (thread_.joinable()) thread_.join();
}

void Encoder::Run() {
    try {
        for (auto samples = AwaitSamples(); !samples.empty() && writer_.Write(samples); samples = AwaitSamples()) {
        }
        writer_.Finish();
    } catch (const std::bad_alloc&) {
        // The recording ends here like one that was cut off, and plays as far as it got.
    }
    std::lock_guard guard(mutex_);
    queue_.clear();
    accepting_ = false;
    ended_ = true;
    if (notice_) notice_->Post();
}

// Empty when no more will come.
std::vector<float> Encoder::AwaitSamples() {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [&] { return !queue_.empty() || !accepting_; });
    if (queue_.empty()) return {};
    std::vector<float> samples = std::move(queue_.front());
    queue_.pop_front();
    queued_samples_ -= samples.size();
    return samples;
}

}  // namespace sound
