#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

namespace sound {

// At least one frame, the shortest delay there is.
inline int DelayFrames(double seconds, int rate) { return std::max(1, static_cast<int>(std::lround(seconds * rate))); }

// The last samples of one signal. For each frame: read, then write.
class DelayLine {
public:
    explicit DelayLine(int longestDelay)
        : samples_(std::bit_ceil(static_cast<std::size_t>(longestDelay))), mask_(samples_.size() - 1) {}

    float Read(int delay) const { return samples_[(position_ - static_cast<std::size_t>(delay)) & mask_]; }
    void Write(float sample) { samples_[position_++ & mask_] = sample; }
    void Clear() { std::fill(samples_.begin(), samples_.end(), 0.0f); }

    // Closes the line into an all-pass filter, given what was just read from it.
    float AllPass(float input, float delayed, float gain) {
        const float fed = input + gain * delayed;
        Write(fed);
        return delayed - gain * fed;
    }

private:
    std::vector<float> samples_;
    std::size_t mask_;
    std::size_t position_ = 0;
};

// A place to read a delay line from. It moves by cross-fading, which neither clicks nor bends the pitch.
class Tap {
public:
    // With 0 frames the tap jumps. A move asked for during another one follows it.
    void MoveTo(int delay, int frames) {
        wanted_ = delay;
        wanted_frames_ = frames;
        if (frames == 0) {
            delay_ = delay;
            frames_left_ = 0;
        }
    }

    // Once per frame.
    float Read(const DelayLine& line) {
        if (frames_left_ == 0) {
            if (wanted_ == delay_) return line.Read(delay_);
            old_delay_ = delay_;
            delay_ = wanted_;
            frames_left_ = fade_frames_ = wanted_frames_;
        }
        const float oldShare = static_cast<float>(--frames_left_) / static_cast<float>(fade_frames_);
        return line.Read(delay_) * (1 - oldShare) + line.Read(old_delay_) * oldShare;
    }

private:
    int delay_ = 1;
    int old_delay_ = 1;
    int fade_frames_ = 0;
    int frames_left_ = 0;
    int wanted_ = 1;
    int wanted_frames_ = 0;
};

}  // namespace sound
