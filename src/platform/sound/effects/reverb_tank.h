#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/sound/effects/delay_line.h"
#include "platform/sound/effects/glide.h"

namespace sound {

// Splits a signal at one frequency and gives each part its own gain. It never amplifies more than the larger of them.
class Shelf {
public:
    void Configure(double crossoverHertz, int rate, float bassGain, float trebleGain, int glideFrames);

    float Process(float input) {
        const float step = share_ * (input - state_);
        const float bass = state_ + step;
        state_ = bass + step;
        return bass_gain_.Next() * bass + treble_gain_.Next() * (input - bass);
    }

    void Clear() { state_ = 0; }

private:
    float share_ = 0;
    float state_ = 0;
    Glide bass_gain_;
    Glide treble_gain_;
};

struct ReverbShape {
    double decay_seconds;  // to fall by 60 dB
    double treble_ratio;   // the treble's share of that time, at most 1
    double crossover_hertz;
    double diffusion;  // 0 to 1: how fast the echoes multiply
    double density;    // 0 to 1: the length of the lines, and so the number of resonances
};

// The late part of a reverb: all-passes that smear the input, then a feedback delay network. Whatever the shape, the
// output has about the power of the input.
class ReverbTank {
public:
    // `lineCount` is 8 or 16.
    ReverbTank(int rate, std::size_t lineCount);

    void Configure(const ReverbShape& shape, int glideFrames);
    // Adds the reverb of `input`, a different one for each channel, to `frame`.
    void AddTo(std::span<float> frame, float input, float gain);
    void Clear();

private:
    static constexpr std::size_t kMaxLines = 16;

    struct Line {
        Line(double longestSeconds, int rate) : seconds(longestSeconds), samples(DelayFrames(seconds, rate)) {}
        double seconds;
        DelayLine samples;
        Tap tap;
        Shelf loss;
    };

    float Diffuse(float input);
    void Scatter(std::array<float, kMaxLines>& values);

    int rate_;
    std::vector<Line> diffusers_;
    std::vector<Line> lines_;
    Glide diffuser_gain_;
    Glide input_gain_;
    Glide kept_;
    Glide exchanged_;
};

}  // namespace sound
