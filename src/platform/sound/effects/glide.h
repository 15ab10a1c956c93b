#pragma once

namespace sound {

// How long a changed setting takes to arrive: too slow to click, too fast to be heard as a fade.
constexpr int GlideFrames(int rate) { return rate / 50; }

// A value that moves to its target in a straight line, one step per frame.
class Glide {
public:
    Glide() = default;
    explicit Glide(float value) : value_(value), target_(value) {}

    // With 0 frames the value jumps.
    void MoveTo(float target, int frames) {
        if (frames > 0 && target == target_) return;
        target_ = target;
        frames_left_ = frames;
        if (frames == 0) {
            value_ = target;
        } else {
            step_ = (target - value_) / static_cast<float>(frames);
        }
    }

    float Next() {
        if (frames_left_ > 0) value_ = target_ - step_ * static_cast<float>(--frames_left_);
        return value_;
    }

    bool RestsAt(float value) const { return frames_left_ == 0 && value_ == value; }

private:
    float value_ = 0;
    float target_ = 0;
    float step_ = 0;
    int frames_left_ = 0;
};

}  // namespace sound
