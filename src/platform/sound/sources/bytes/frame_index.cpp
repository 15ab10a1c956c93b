/*
 * Maps times to byte offsets in a run of frames. Add counts frames in file order and keeps sparse
 * points for exact lookups; beyond the counted part, Duration and Locate work from BytesPerTick or
 * the encoder's table of contents. Finish makes the count final, and estimates then give way to
 * it.
 */
#include "platform/sound/sources/bytes/frame_index.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sound {
namespace {

constexpr Ticks kPointSpacing = kTicksPerSecond;
// A server may claim any size.
constexpr double kLongestDuration = 1e18;

}  // namespace

FrameIndex::FrameIndex(const FrameHeader& first, std::int64_t start, std::int64_t end,
                       std::optional<StreamSummary> summary)
    : first_(first),
      start_(start),
      end_(std::max(start, end)),
      variable_(first.kbps == 0 || (summary && summary->variable)),
      counted_end_(start) {
    // A file that was cut short or joined to another keeps the summary that it had.
    const std::int64_t size = end_ - start_;
    // A frame takes more than one byte, so a count as large as the size is false. The byte count
    // may be off by 2% plus one frame: 100417 for 5000000 bytes and a first frame of 417.
    if (summary && summary->frames > 0 && summary->frames < size &&
        std::abs(summary->bytes - size) <= size / 50 + first.bytes) {
        summary_ = std::move(summary);
    }
}

void FrameIndex::Add(const FrameHeader& header, std::int64_t offset) {
    // The point is stored before the frame is counted, so its time is the frame's start.
    if (points_.empty() || counted_ - points_.back().time >= kPointSpacing) points_.push_back({counted_, offset, true});
    variable_ |= header.kbps != first_.kbps;
    counted_ += header.Duration();
    counted_bytes_ += header.bytes;
    counted_end_ = offset + header.bytes;
}

bool FrameIndex::IsRegular() const {
    // A variable stream, too, keeps one bitrate through the silence at its start.
    constexpr Ticks kLongestSilence = Ticks{60} * kTicksPerSecond;
    return !variable_ && (summary_ || counted_ > kLongestSilence);
}

double FrameIndex::BytesPerTick() const {
    // 128 kbit/s is 128 * 125 = 16000 bytes a second.
    if (!variable_) return first_.kbps * 125.0 / kTicksPerSecond;
    if (summary_ && !finished_) return static_cast<double>(end_ - start_) / (summary_->frames * first_.Duration());
    if (counted_ > 0) return static_cast<double>(counted_bytes_) / counted_;
    return static_cast<double>(first_.bytes) / first_.Duration();
}

Ticks FrameIndex::Duration() const {
    if (finished_) return counted_;
    if (summary_) return std::max(counted_, summary_->frames * first_.Duration());
    return counted_ + std::llround(std::clamp((end_ - counted_end_) / BytesPerTick(), 0.0, kLongestDuration));
}

float FrameIndex::Kbps() const {
    return variable_ ? static_cast<float>(BytesPerTick() * kTicksPerSecond / 125) : static_cast<float>(first_.kbps);
}

double FrameIndex::EstimateOffset(Ticks time) const {
    if (!variable_ || !summary_ || summary_->contents.size() != 100) {
        return counted_end_ + (time - counted_) * BytesPerTick();
    }
    // Entry 100 stands for the end of the file. At 25.5% with entries 60 and 64, the estimate is
    // 62/256 of the way.
    const auto entry = [this](int i) { return i < 100 ? static_cast<unsigned char>(summary_->contents[i]) : 256; };
    const double percent = std::min(100.0 * time / Duration(), 100.0);
    const int whole = static_cast<int>(percent);
    return start_ + std::lerp(entry(whole), entry(whole + 1), percent - whole) / 256 * (end_ - start_);
}

FrameIndex::Point FrameIndex::Locate(Ticks time) const {
    if (time <= 0 || (finished_ && points_.empty())) return {0, start_, true};
    // The first point has time 0 and `time` is positive here, so a point always precedes the
    // bound. Past the end of a finished index this gives the last point.
    if (Covers(time)) return *(std::ranges::upper_bound(points_, time, {}, &Point::time) - 1);
    time -= time % first_.Duration();
    // Aiming half a frame early lets a forward search meet the intended frame even when the
    // estimate is slightly late.
    const double offset = EstimateOffset(time) - BytesPerTick() * first_.Duration() / 2;
    return {time, std::llround(std::clamp<double>(offset, start_, end_)), false};
}

}  // namespace sound
