#pragma once

#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/sound/channels/playable_channel.h"
#include "platform/sound/encoders/audio_writer.h"

namespace sound {

// A recording: it queues what is heard of a channel and encodes that on a thread of its own, so that neither the codec
// nor the disk ever holds up the sound. Any thread may call.
class Encoder : public RecordingTap {
public:
    explicit Encoder(const std::shared_ptr<PlayableChannel>& channel)
        : channel_(channel), format_(channel->Identity().format) {}
    ~Encoder() override { Finish(); }

    void Write(std::span<const float> samples) override;
    void OnChannelFreed() override { Finish(); }

    // Makes the file and begins with what has been queued. BASS_OK, or the BASS_ERROR_* that says why not.
    int Start(const std::filesystem::path& path, const Encoding& encoding, int kbps);
    // Returns when the file is complete. The notice is not called afterwards.
    void Stop();
    // Posted once, when the encoder ends or has ended without being stopped.
    void SetNotice(std::shared_ptr<Notice> notice);

private:
    void Run();
    std::vector<float> AwaitSamples();
    void Finish();

    const std::weak_ptr<PlayableChannel> channel_;
    const Format format_;
    AudioWriter writer_;  // the thread's own, once that runs

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<float>> queue_;
    std::size_t queued_samples_ = 0;
    bool accepting_ = true;
    bool ended_ = false;
    std::shared_ptr<Notice> notice_;

    std::mutex thread_mutex_;
    std::thread thread_;
};

}  // namespace sound
