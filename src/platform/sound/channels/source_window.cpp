/*
 * Keeps a sliding stretch of interleaved samples whose first frame has the source's number start_.
 * From extends it at the back by reading ahead, ForgetBefore cuts it at the front and moves start_
 * along, and BestMatch searches only what is held. Tags wait in a queue of their own under the
 * frame number at which they arrived.
 */
#include "platform/sound/channels/source_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sound {
namespace {

constexpr std::size_t kReadFrames = 1024;
// Dropping frames moves the rest, so it is put off until this many can go.
constexpr std::int64_t kForgetFrames = 16384;
// A match need not be finer than a frame at this rate.
constexpr int kMatchRate = 48000;

}  // namespace

SourceWindow::SourceWindow(std::shared_ptr<DecodingChannel> source)
    : source_(std::move(source)), channels_(source_->Identity().format.channels) {
    Reset();
}

void SourceWindow::Reset() {
    samples_.clear();
    tags_.clear();
    // Reads the source's position, so a seek on the source must come before the Reset.
    start_ = std::llround(source_->Position());
    ended_ = false;
}

// False when there is no more for now.
bool SourceWindow::ReadMore() {
    if (ended_) return false;
    const std::int64_t end = End();
    const std::size_t filled = samples_.size();
    // Makes room for a whole read, then shrinks to what came.
    samples_.resize(filled + kReadFrames * channels_);
    const Piece piece = source_->ReadAhead(&samples_[filled], kReadFrames);
    samples_.resize(filled + piece.frames * channels_);
    if (piece.new_tags) tags_.emplace_back(end, piece.new_tags);
    ended_ = piece.state == ReadState::kEnded;
    // A starved read may have added frames, which are kept, but it still ends the loop in From,
    // which would otherwise spin.
    return piece.state == ReadState::kMore;
}

std::span<const float> SourceWindow::From(std::int64_t frame, std::size_t frames) {
    while (End() < frame + static_cast<std::int64_t>(frames) && ReadMore()) {
    }
    // `frame` must lie between start_ and End() once reading stops. The span points into samples_,
    // so a later From, Reset or ForgetBefore may invalidate it.
    const auto rest = std::span<const float>(samples_).subspan((frame - start_) * channels_);
    return rest.first(std::min(rest.size(), frames * channels_));
}

std::int64_t SourceWindow::BestMatch(std::span<const float> pattern, std::int64_t around, std::int64_t reach) const {
    // Rounds up: 44100 gives 1, 96000 gives 2 and 192000 gives 4.
    const std::size_t stride = (source_->Identity().format.rate + kMatchRate - 1) / kMatchRate;
    const auto frames = static_cast<std::int64_t>(pattern.size() / channels_);
    // Remains the answer when the pattern fits nowhere within reach.
    std::int64_t best = std::clamp(around, start_, End());
    float leastError = std::numeric_limits<float>::infinity();
    const auto consider = [&](std::int64_t frame) {
        if (frame < start_ || frame + frames > End()) return;
        const float* candidate = samples_.data() + (frame - start_) * channels_;
        float error = 0;
        // Gives a candidate up as soon as its error reaches the least so far.
        for (std::size_t at = 0; at < pattern.size() && error < leastError; at += stride * channels_) {
            for (std::size_t i = at; i < at + channels_; ++i) {
                error += (candidate[i] - pattern[i]) * (candidate[i] - pattern[i]);
            }
        }
        if (error >= leastError) return;
        leastError = error;
        best = frame;
    };
    // Outwards, so that the nearest of equally good places wins.
    for (std::int64_t distance = 0; distance <= reach; distance += stride) {
        consider(around - distance);
        consider(around + distance);
    }
    return best;
}

std::shared_ptr<const Tags> SourceWindow::TakeTags(std::int64_t frame) {
    std::shared_ptr<const Tags> tags;
    // Older tags are dropped on the way: with tags at 100 and 900, frame 950 yields those of 900
    // and empties the queue.
    for (; !tags_.empty() && tags_.front().first <= frame; tags_.pop_front()) tags = tags_.front().second;
    return tags;
}

void SourceWindow::ForgetBefore(std::int64_t frame) {
    // Capped at End(), so no more is erased than is held. With start_ at 0, frame 10000 forgets
    // nothing, while 20000 removes 20000 frames if that many are there.
    const std::int64_t frames = std::min(frame, End()) - start_;
    if (frames < kForgetFrames) return;
    samples_.erase(samples_.begin(), samples_.begin() + frames * channels_);
    start_ += frames;
}

}  // namespace sound
