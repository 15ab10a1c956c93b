#pragma once

#include <memory>
#include <span>
#include <vector>

struct sonicStreamStruct;

namespace speedy {

// Changes the speed by cutting out or repeating pitch periods. sonic does that; this class keeps it to the samples and
// speeds that it handles well.
class Splicer {
public:
    Splicer(int sampleRate, int channels);

    // After each splice sonic copies input until the speed is met, deaf to a new speed meanwhile: for many seconds when
    // the speed is almost 1. A caller that varies the speed all the time passes it through here first.
    static float NearestPromptSpeed(float speed);

    // Appends to `output` what is ready after `input`.
    void Stretch(std::span<const float> input, float speed, std::vector<float>& output);
    // Appends the held input as it is, without a seam. The next speed then takes effect at once.
    void Release(std::vector<float>& output);
    // An estimate: sonic does not tell.
    int HeldFrames() const { return held_frames_; }

private:
    void Drain(std::vector<float>& output);

    const int channels_;
    const int shortest_period_;
    const int longest_period_;
    std::unique_ptr<sonicStreamStruct, void (*)(sonicStreamStruct*)> sonic_;
    std::vector<short> pcm_;
    int held_frames_ = 0;
};

}  // namespace speedy
