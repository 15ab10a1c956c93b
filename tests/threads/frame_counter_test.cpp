#include "platform/sound/sources/frame_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace sound {
namespace {

using namespace std::chrono_literals;

// MPEG-1 layer III at 128 kbit/s and 44.1 kHz, without padding: 417 bytes and 1152 samples a frame.
constexpr int kFrameBytes = 417;
constexpr int kFrames = 20000;  // some eight minutes

std::string Frames() {
    std::string frames(std::size_t{kFrames} * kFrameBytes, '\0');
    for (int i = 0; i < kFrames; ++i) std::memcpy(&frames[std::size_t(i) * kFrameBytes], "\xFF\xFB\x90\x00", 4);
    return frames;
}

// A file on a share whose reads of one part fail while it is dropped, and that other threads read meanwhile.
class Share final : public ByteInput {
public:
    Share(std::string bytes, std::int64_t start, std::int64_t end)
        : bytes_(std::move(bytes)), start_(start), end_(end) {}

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override {
        if (offset >= std::ssize(bytes_)) return 0;
        const std::size_t count = std::min<std::size_t>(bytes.size(), bytes_.size() - offset);
        if (dropped_ && offset < end_ && offset + static_cast<std::int64_t>(count) > start_) {
            ++failed_;
            return 0;
        }
        std::memcpy(bytes.data(), bytes_.data() + offset, count);
        return count;
    }
    std::optional<std::int64_t> Size() const override { return std::ssize(bytes_); }

    std::atomic<bool> dropped_ = true;
    std::atomic<int> failed_ = 0;

private:
    const std::string bytes_;
    const std::int64_t start_;
    const std::int64_t end_;
};

TEST(FrameCounter, ACountThatAFailedReadStoppedGoesOnAsTheFileIsReadWhileOthersAsk) {
    const std::string frames = Frames();
    const FrameHeader first = *ParseFrameHeader(frames);
    const Ticks whole = Ticks{kFrames} * first.Duration();
    Share share(frames, std::ssize(frames) / 2, std::ssize(frames) * 3 / 4);
    FrameCounter counter(share, FrameIndex(first, 0, std::ssize(frames), std::nullopt));

    std::atomic<bool> done = false;
    std::thread asker([&] {
        for (Ticks time = 0; !done; time = (time + whole / 7) % whole) {
            EXPECT_GT(counter.Duration(), 0);
            counter.Locate(time);
            std::this_thread::sleep_for(1ms);
        }
    });
    while (share.failed_ == 0) std::this_thread::sleep_for(1ms);
    // The reader reads on while the share is still down, and then after it is back.
    const auto readOnFor = [&](auto time) {
        for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
            counter.ReadOn();
            std::this_thread::sleep_for(1ms);
        }
    };
    readOnFor(1500ms);
    share.dropped_ = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (counter.Duration() != whole && std::chrono::steady_clock::now() < deadline) readOnFor(10ms);
    done = true;
    asker.join();
    EXPECT_EQ(counter.Duration(), whole);
}

}  // namespace
}  // namespace sound
