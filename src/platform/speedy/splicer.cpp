#include "platform/speedy/splicer.h"

#include <sonic.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace speedy {
namespace {

// sonic works in 16 bits and lets louder samples wrap around, and decoded music often peaks above full scale. So full
// scale goes in at half of its range.
constexpr float kFullScale = 16384;

short ToPcm(float sample) {
    const float scaled = std::clamp(sample * kFullScale, -32767.0f, 32767.0f);
    return static_cast<short>(scaled + std::copysign(0.5f, scaled));
}

}  // namespace

Splicer::Splicer(int sampleRate, int channels)
    : channels_(channels),
      shortest_period_(sampleRate / SONIC_MAX_PITCH),
      longest_period_(sampleRate / SONIC_MIN_PITCH),
      sonic_(sonicCreateStream(sampleRate, channels), sonicDestroyStream) {
    if (!sonic_) throw std::bad_alloc();
}

float Splicer::NearestPromptSpeed(float speed) { return std::abs(speed - 1) < 0.03f ? 1 : speed; }

void Splicer::Stretch(std::span<const float> input, float speed, std::vector<float>& output) {
    // Beyond these limits a splice would be shorter than one frame, and sonic would never get past it.
    const auto limit = static_cast<float>(shortest_period_);
    sonicSetSpeed(sonic_.get(), std::clamp(speed, 1 / limit, limit));

    pcm_.resize(input.size());
    std::ranges::transform(input, pcm_.begin(), ToPcm);
    const int frames = static_cast<int>(input.size()) / channels_;
    if (!sonicWriteShortToStream(sonic_.get(), pcm_.data(), frames)) throw std::bad_alloc();
    // It splices whenever it has two of the longest periods, which leaves it with one and a half on average.
    held_frames_ = speed == 1 ? 0 : std::min(held_frames_ + frames, longest_period_ * 3 / 2);
    Drain(output);
}

void Splicer::Release(std::vector<float>& output) {
    sonicSetSpeed(sonic_.get(), 1);
    if (!sonicFlushStream(sonic_.get())) throw std::bad_alloc();
    held_frames_ = 0;
    Drain(output);
}

void Splicer::Drain(std::vector<float>& output) {
    const int frames = sonicSamplesAvailable(sonic_.get());
    pcm_.resize(frames * channels_);
    sonicReadShortFromStream(sonic_.get(), pcm_.data(), frames);
    for (const short sample : pcm_) output.push_back(sample / kFullScale);
}

}  // namespace speedy
