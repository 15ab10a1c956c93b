/*
 * Gathers samples into whole slices, changes their duration with the splicer and their pitch with
 * the resampler, and queues the result for Read. Resampling also divides the duration by the
 * pitch, so the splicer is asked for speed / pitch: speed 2 at pitch 1.25 leaves it 1.6.
 */
#include "platform/speedy/speedy.h"

#include <algorithm>
#include <cmath>

namespace speedy {
namespace {

constexpr int kMinSampleRate = 4000;
constexpr int kMaxSampleRate = 768000;
// Below this speed there is too little time to redistribute.
constexpr float kMinNonlinearSpeed = 1.1f;

}  // namespace

bool Stream::Accepts(int sampleRate, int channels) {
    return sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate && channels > 0;
}

Stream::Stream(int sampleRate, int channels)
    : channels_(channels), pacer_(sampleRate, channels), splicer_(sampleRate, channels), resampler_(channels) {}

// A negative factor or NaN fails the comparison and switches the uneven mode off.
void Stream::EnableNonlinearSpeedup(float factor) { nonlinear_ = factor > 0 ? std::min(factor, 1.0f) : 0; }

void Stream::SetSpeed(float speed) { Change(speed_, speed); }

void Stream::SetPitch(float pitch) {
    Change(pitch_, pitch);
    pitch_ = std::clamp(pitch_, Resampler::kMinStep, Resampler::kMaxStep);
    resampler_.SetStep(pitch_);
}

void Stream::Change(float& setting, float value) {
    if (!std::isfinite(value) || value <= 0 || value == setting) return;
    // Must come before the assignment and SetStep: the frames that the splicer holds belong to the
    // old setting. Samples still in slice_ get the new one.
    ReleaseSplicer();
    pacer_.ForgetDrift();
    setting = value;
}

void Stream::Write(const float* samples, int frames) {
    const std::size_t sliceSize = pacer_.SliceFrames() * channels_;
    for (int i = 0; i < frames * channels_; ++i) {
        // A single NaN or infinity would spoil every weighted sum that it enters.
        slice_.push_back(std::isfinite(samples[i]) ? samples[i] : 0);
        if (slice_.size() == sliceSize) StretchSlice();
    }
}

// The pitch is changed by resampling, so the splicer only has to bring about the rest of the speed.
void Stream::StretchSlice() {
    spliced_.clear();
    if (nonlinear_ > 0 && speed_ >= kMinNonlinearSpeed) {
        const float localSpeed = pacer_.NextSpeed(slice_, speed_, nonlinear_);
        splicer_.Stretch(slice_, Splicer::NearestPromptSpeed(localSpeed / pitch_), spliced_);
        // Dividing by the pitch gives the frames left after resampling, which is what the pacer
        // compares with the speed asked for.
        pacer_.CountOutput(static_cast<double>(spliced_.size()) / channels_ / pitch_, speed_);
    } else if (speed_ != pitch_) {
        splicer_.Stretch(slice_, speed_ / pitch_, spliced_);
    } else {
        // At equal speed and pitch, resampling alone does everything.
        spliced_ = slice_;
    }
    slice_.clear();
    resampler_.Process(spliced_, output_);
}

void Stream::ReleaseSplicer() {
    spliced_.clear();
    splicer_.Release(spliced_);
    resampler_.Process(spliced_, output_);
}

int Stream::Read(float* samples, int maxFrames) {
    const int frames = std::min(maxFrames, static_cast<int>(output_.size()) / channels_);
    std::copy_n(output_.begin(), frames * channels_, samples);
    output_.erase(output_.begin(), output_.begin() + frames * channels_);
    return frames;
}

void Stream::Flush() {
    // Oldest first: the splicer's frames, then the incomplete slice, which skips the splicer, then
    // the resampler's tail.
    ReleaseSplicer();
    resampler_.Process(slice_, output_);
    slice_.clear();
    resampler_.Flush(output_);
}

int Stream::HeldFrames() const { return static_cast<int>(slice_.size()) / channels_ + splicer_.HeldFrames(); }

}  // namespace speedy
