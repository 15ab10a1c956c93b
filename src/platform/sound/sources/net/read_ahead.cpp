#include "platform/sound/sources/net/read_ahead.h"

#include <algorithm>
#include <utility>

namespace sound {

using namespace std::chrono_literals;

// The whole pre-buffer would keep a station that sends no burst silent for seconds. So playing starts on a fraction
// of it, and only a connection that has run dry is given the time to gather all of it.
ReadAhead::ReadAhead(Format format, const NetworkConfig& config) : format_(format) {
    constexpr std::size_t kMaxSamples = 4 * 1024 * 1024;
    const std::size_t wanted = std::max<std::int64_t>(std::int64_t{config.buffer_ms} * format.rate / 1000, 1);
    capacity_ = std::min(wanted, kMaxSamples / format.channels);
    after_underrun_ = capacity_ * std::clamp(config.prebuffer_percent, 0, 100) / 100;
    needed_ = at_start_ = std::min<std::size_t>(after_underrun_, format.rate);
}

void ReadAhead::Push(std::vector<float> samples, std::optional<Tags> newTags) {
    frames_ += samples.size() / format_.channels;
    if (!newTags) newTags = std::move(skipped_tags_);
    skipped_tags_.reset();
    blocks_.push_back({std::move(samples), std::move(newTags)});
}

void ReadAhead::Clear() {
    for (Block& block : blocks_) {
        if (block.new_tags) skipped_tags_ = std::move(block.new_tags);
    }
    blocks_.clear();
    frames_ = taken_ = 0;
    needed_ = at_start_;
    ended_ = false;
}

ReadResult ReadAhead::Read(float* samples, std::size_t frames, Clock::time_point now) {
    // The player fills a buffer of its own, so being empty is an underrun only once that has been played too.
    if (frames_ == 0 && needed_ == 0 && now > heard_until_) needed_ = after_underrun_;
    if (!IsReady()) return {0, ReadState::kStarved, {}};
    needed_ = 0;

    ReadResult result;
    while (result.frames < frames && !blocks_.empty()) {
        Block& block = blocks_.front();
        if (block.new_tags) {
            if (result.frames > 0) break;
            result.new_tags = std::exchange(block.new_tags, {});
        }
        const std::size_t count = std::min((frames - result.frames) * format_.channels, block.samples.size() - taken_);
        samples = std::copy_n(block.samples.begin() + taken_, count, samples);
        result.frames += count / format_.channels;
        taken_ += count;
        if (taken_ < block.samples.size()) break;
        blocks_.pop_front();
        taken_ = 0;
    }
    frames_ -= result.frames;
    // At a raised tempo the frames last less long than they would.
    constexpr auto kLongestPlaybackBuffer = 2s;
    const auto lasting = std::chrono::microseconds(result.frames * 1'000'000 / format_.rate);
    heard_until_ = std::min(std::max(heard_until_, now) + lasting, now + kLongestPlaybackBuffer);
    if (frames_ == 0 && ended_) result.state = ReadState::kEnded;
    if (result.frames < frames && frames_ == 0 && !ended_) result.state = ReadState::kStarved;
    return result;
}

}  // namespace sound
