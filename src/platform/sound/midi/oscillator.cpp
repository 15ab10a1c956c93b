/*
 * Resamples 16-bit sample frames into blocks of floats at a changing speed, following the sample's
 * loop. The constructor settles the start, end and loop within the sample; Render then
 * interpolates one block with the chosen kernel and moves the position on through Skip, which
 * wraps it into the loop. Windows that lie wholly in plain memory are read directly, and the
 * others are gathered frame by frame through FrameAt.
 */
#include "platform/sound/midi/oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace sound::midi {
namespace {

constexpr std::int64_t kShortestLoop = 2;

// A kernel finds the value at `fraction` between the two middle frames of a window of kTaps.
struct CubicKernel {
    static constexpr int kTaps = 4;

    float operator()(const std::int16_t* window, float fraction) const {
        const float a = window[0], b = window[1], c = window[2], d = window[3];
        // A Catmull-Rom cubic: it gives exactly b at a fraction of 0 and c at 1, so neighbouring
        // spans join without a step.
        return b + fraction / 2 * (c - a + fraction * (2 * a - 5 * b + 4 * c - d + fraction * (3 * (b - c) + d - a)));
    }
};

class SincKernel {
public:
    static constexpr int kTaps = 16;

    SincKernel() {
        for (int phase = 0; phase < std::ssize(weights_); ++phase) {
            Weights& weights = weights_[phase];
            for (int tap = 0; tap < kTaps; ++tap) {
                // Tap 7 is the frame at or just before the position. At phase 64, halfway, taps 7
                // and 8 lie at -0.5 and 0.5.
                weights[tap] = WindowedSinc(tap - (kTaps / 2 - 1) - static_cast<double>(phase) / kPhases);
            }
            // The cut-off sinc does not sum to exactly 1. Without this the level would waver with
            // the phase, and a steady input would pick up a ripple.
            const float sum = std::accumulate(weights.begin(), weights.end(), 0.0f);
            for (float& weight : weights) weight /= sum;
        }
    }

    float operator()(const std::int16_t* window, float fraction) const {
        // The weights are interpolated between two tabulated phases: a fraction of 0.3 gives 38.4,
        // so phase 38 and 0.4 of the way to 39.
        const int phase = static_cast<int>(fraction * kPhases);
        const float between = fraction * kPhases - static_cast<float>(phase);
        const Weights& before = weights_[phase];
        const Weights& after = weights_[phase + 1];
        // Products first and sums in pairs, so that the compiler can work on four taps at once.
        Weights terms;
        for (int i = 0; i < kTaps; ++i) terms[i] = window[i] * (before[i] + between * (after[i] - before[i]));
        std::array<float, 4> sums;
        for (int i = 0; i < 4; ++i) sums[i] = (terms[i] + terms[i + 4]) + (terms[i + 8] + terms[i + 12]);
        return (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }

private:
    static constexpr int kPhases = 128;
    using Weights = std::array<float, kTaps>;

    // Under a Blackman window.
    static float WindowedSinc(double distance) {
        const double angle = std::numbers::pi * distance;
        const double window = 0.42 + 0.5 * std::cos(2 * angle / kTaps) + 0.08 * std::cos(4 * angle / kTaps);
        return static_cast<float>(distance == 0 ? 1 : window * std::sin(angle) / angle);
    }

    // A fraction of 1 gives phase 128, which reads entries 128 and 129.
    std::array<Weights, kPhases + 2> weights_;  // a fraction may have been rounded up to 1
};

}  // namespace

Oscillator::Oscillator(const SampleData& sample, const SampleHeader& header, const GeneratorValues& values,
                       const RegionRules& rules)
    : frames_(sample.data()) {
    const auto offset = [&](Generator fine, Generator coarse) {
        // A coarse step is 32768 frames, so coarse 2 and fine 100 give 65636.
        return static_cast<std::int64_t>(values[fine]) + static_cast<std::int64_t>(values[coarse]) * 32768;
    };
    const std::int64_t size = std::ssize(sample);
    // Each point is clamped against those settled before it, so the order matters. It leaves
    // start_ <= end_ <= size and loop_start_ <= loop_end_ <= end_, which the direct reads from
    // frames_ rely on.
    start_ = std::clamp<std::int64_t>(offset(kStartOffset, kStartCoarseOffset), 0, size);
    end_ = std::clamp(rules.end.value_or(size + offset(kEndOffset, kEndCoarseOffset)), start_, size);
    loop_start_ =
        std::clamp<std::int64_t>(header.loop_start + offset(kLoopStartOffset, kLoopStartCoarseOffset), 0, end_);
    loop_end_ = std::clamp(header.loop_end + offset(kLoopEndOffset, kLoopEndCoarseOffset), loop_start_, end_);
    position_ = static_cast<double>(start_);

    const bool sampleLoops = header.loop_end > header.loop_start;
    // Bit 0 asks for a loop and bit 1 for leaving it at the release, so 3 loops only until then. A
    // loop taken from the sample gives mode 1 and goes on after the release.
    const int mode = rules.loops_if_sample_does ? sampleLoops : static_cast<int>(values[kSampleMode]);
    // A start at or past the loop's end never enters the loop, so the sample plays straight to its
    // end.
    looping_ = mode & 1 && loop_end_ - loop_start_ >= kShortestLoop && start_ < loop_end_;
    loop_ends_at_release_ = mode & 2;
}

void Oscillator::Render(double speed, Interpolation interpolation, MonoBlock& block) {
    if (interpolation == Interpolation::kSinc) {
        // The table is built once, at the first use, and then shared by all oscillators.
        static const SincKernel kSinc;
        RenderWith(kSinc, speed, block);
    } else {
        RenderWith(CubicKernel(), speed, block);
    }
}

template <typename Kernel>
void Oscillator::RenderWith(const Kernel& kernel, double speed, MonoBlock& block) {
    // Between these the frames are heard as they lie in memory.
    const std::int64_t plainStart = has_looped_ ? loop_start_ : start_;
    const std::int64_t plainEnd = looping_ ? loop_end_ : end_;
    for (int i = 0; i < kBlockFrames; ++i) {
        // Multiplying instead of adding up the speed keeps rounding errors from growing along the
        // block. The position may pass the loop's end here, as it is wrapped only after the block.
        const double position = position_ + speed * i;
        const auto whole = static_cast<std::int64_t>(position);
        const std::int64_t first = whole - (Kernel::kTaps / 2 - 1);
        std::array<std::int16_t, Kernel::kTaps> gathered;
        // The whole window has to fit, not just the current frame: near an edge the kernel also
        // needs frames from the other end of the loop, or silence.
        const bool plain = first >= plainStart && first + Kernel::kTaps <= plainEnd;
        if (!plain) {
            for (int tap = 0; tap < Kernel::kTaps; ++tap) gathered[tap] = FrameAt(first + tap);
        }
        const auto fraction = static_cast<float>(position - static_cast<double>(whole));
        block[i] = kernel(plain ? frames_ + first : gathered.data(), fraction) / 32768;
    }
    Skip(speed * kBlockFrames);
}

void Oscillator::Skip(double sampleFrames) {
    position_ += sampleFrames;
    // Without a loop the position simply runs on past the end, which is how HasEnded notices.
    if (!looping_ || position_ < static_cast<double>(loop_end_)) return;
    const auto loopStart = static_cast<double>(loop_start_);
    // The remainder copes with steps longer than the loop: with a loop from 100 to 200, position
    // 450 becomes 150.
    position_ = loopStart + std::fmod(position_ - loopStart, static_cast<double>(loop_end_ - loop_start_));
    has_looped_ = true;
}

// The position stays where it is, and the sound runs on from there through the loop's end to the
// end of the sample.
void Oscillator::Release() { looping_ = looping_ && !loop_ends_at_release_; }

std::int16_t Oscillator::FrameAt(std::int64_t index) const {
    const std::int64_t length = loop_end_ - loop_start_;
    // With a loop from 100 to 200, frame 205 is read from 105.
    if (looping_ && index >= loop_end_) return frames_[loop_start_ + (index - loop_start_) % length];
    // Once the loop has come round, what precedes its start is its end: frame 98 is read from 198.
    // This still holds after a release.
    if (has_looped_ && index < loop_start_) return frames_[loop_end_ - 1 - (loop_start_ - 1 - index) % length];
    // After a wrap start_ no longer bounds the sound, since a sample may start inside its loop and
    // return to frames before that.
    return (has_looped_ || index >= start_) && index < end_ ? frames_[index] : 0;
}

}  // namespace sound::midi
