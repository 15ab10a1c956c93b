/*
 * Renders one channel into the device's block, in chunks. Produce takes frames from the buffer
 * through the DSP chain, the resampler and the gain, and writes them behind the delay at the head
 * of line_. MixInto adds the oldest frames of line_ to the block, and Render moves the rest to the
 * front. When the buffer's run number changes, BreakOff fades what the delay still holds before
 * new frames follow. At the end Render tells the buffer how much is still unheard.
 */
#include "platform/sound/output/voice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sound/channels/samples.h"
#include "platform/sound/channels/updater.h"
#include "platform/sound/threads/immortal.h"

namespace sound {
namespace {

// A fade lasts 5 ms, which is 240 frames at 48000 Hz.
constexpr int kFadesPerSecond = 200;
constexpr std::size_t kMaxFadeFrames = 1024;
constexpr std::size_t kChunkFrames = 1024;
// The cap keeps the count of silent frames from overflowing in a long pause. As the initial value
// it marks the delay of a new voice as empty.
constexpr std::size_t kLongSilence = std::size_t{1} << 30;

}  // namespace

// line_ is sized for the longest delay plus a whole chunk, so that Configure need not allocate on
// the device thread.
Voice::Voice(Format format, std::shared_ptr<PlaybackBuffer> buffer, std::shared_ptr<DspChain> chain)
    : channels_(format.channels),
      buffer_(std::move(buffer)),
      chain_(std::move(chain)),
      frequency_(static_cast<float>(format.rate)),
      resampler_(format.channels),
      input_(kMaxBlockFrames * channels_),
      line_((kMaxFadeFrames + kChunkFrames) * channels_),
      silent_frames_(kLongSilence) {}

void Voice::Configure(DeviceFormat device) {
    device_ = device;
    matrix_ = MapSpeakers(static_cast<int>(channels_), device.speakers);
    // At least one frame, because BreakOff and ApplyGain divide by it.
    fade_frames_ = std::clamp<std::size_t>(device.rate / kFadesPerSecond, 1, kMaxFadeFrames);
    std::ranges::fill(line_, 0.0f);
}

bool Voice::Render(const DeviceBlock& block) {
    if (block.format != device_) Configure(block.format);
    const double step = static_cast<double>(frequency_) / device_.rate;
    resampler_.SetStep(step);

    for (std::size_t done = 0; done < block.frames;) {
        const std::size_t frames = std::min(block.frames - done, kChunkFrames);
        const std::size_t made = Produce(frames);
        // With nothing made, the delay may still hold sound until the silence is as long as the
        // delay. After that the chunk is skipped, which leaves the block as it was.
        if (made > 0 || silent_frames_ < fade_frames_) {
            const auto at = [&](std::size_t frame) { return line_.begin() + frame * channels_; };
            // The space behind the new frames holds leftovers of earlier chunks.
            std::fill(at(fade_frames_ + made), at(fade_frames_ + frames), 0.0f);
            MixInto(block.samples + done * device_.Channels(), frames);
            // With a delay of 240 and a chunk of 480, frames 480 to 719 become frames 0 to 239.
            // The ranges may overlap, which a forward copy to a lower place allows.
            std::copy(at(frames), at(fade_frames_ + frames), at(0));
        }
        silent_frames_ = made > 0 ? frames - made : std::min(silent_frames_ + frames, kLongSilence);
        done += frames;
    }

    const std::size_t underway = block.queued + block.frames + fade_frames_;
    // Silence at the end does not count as unheard. With 480 frames queued, a block of 480, a
    // delay of 240 and 300 silent ones, 900 are left. At a step of 0.91875 (44100 to 48000 Hz)
    // that is 826.875 input frames, to which the resampler's own are added.
    const std::size_t unheard = underway - std::min(underway, silent_frames_);
    const double pending = std::ceil(static_cast<double>(unheard) * step + resampler_.Held());
    if (buffer_->MarkHeard(static_cast<std::size_t>(pending))) Immortal<Updater>().Wake();
    return unheard > 0 || (!retired_ && buffer_->IsFlowing());
}

// Makes up to `frames` frames behind the delay.
std::size_t Voice::Produce(std::size_t frames) {
    // Frames taken just before a stop must not miss a volume DSP that is removed just after it.
    const auto held = chain_->Hold();
    std::size_t made = 0;
    while (made < frames) {
        const PlaybackBuffer::Taken taken = buffer_->Take(input_.data(), resampler_.Wanted(frames - made));
        // This must come before the push, or the reset in BreakOff would drop the first frames of
        // the new run.
        if (std::exchange(run_, taken.run) != taken.run) BreakOff(made);
        chain_->Process(input_.data(), taken.frames);
        resampler_.Push(input_.data(), taken.frames);

        float* samples = &line_[(fade_frames_ + made) * channels_];
        const std::size_t pulled = resampler_.Pull(samples, frames - made, taken.last);
        // Input without output is no reason to stop, as the resampler may need more before it can
        // make a frame.
        if (pulled == 0 && taken.frames == 0) break;
        ApplyGain(samples, pulled);
        made += pulled;
    }
    return made;
}

// Fades the last fade_frames_ frames before the write position, including those just made: with
// 100 made and a delay of 240, frames 100 to 339. The gain falls from 239/240 to exactly 0.
void Voice::BreakOff(std::size_t made) {
    float* sample = &line_[made * channels_];
    for (std::size_t left = fade_frames_; left-- > 0;) {
        const float gain = static_cast<float>(left) / static_cast<float>(fade_frames_);
        for (std::size_t channel = 0; channel < channels_; ++channel) *sample++ *= gain;
    }
    resampler_.Reset();
    starting_ = false;
    // From a target of 0, ApplyGain starts a new glide up to the volume.
    gain_ = gain_target_ = 0;
    gain_steps_left_ = 0;
}

// The gain glides to the volume, which after a break is the fade-in. A stream's very first frames keep their attack.
void Voice::ApplyGain(float* samples, std::size_t frames) {
    // Read once, since another thread may change it in between.
    const float volume = volume_;
    if (std::exchange(starting_, false)) gain_ = gain_target_ = volume;
    if (volume != gain_target_) {
        gain_target_ = volume;
        gain_steps_left_ = fade_frames_;
        // The glide starts from the present gain, so a change in the middle of another glide makes
        // no jump.
        gain_step_ = (volume - gain_) / static_cast<float>(fade_frames_);
    }
    if (gain_steps_left_ == 0 && gain_ == 1) return;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The last step sets the target itself, so that rounding does not keep the gain from being
        // exactly 1, which the shortcut above tests for.
        if (gain_steps_left_ > 0) gain_ = --gain_steps_left_ > 0 ? gain_ + gain_step_ : gain_target_;
        for (std::size_t channel = 0; channel < channels_; ++channel) *samples++ *= gain_;
    }
}

void Voice::MixInto(float* out, std::size_t frames) const {
    const std::size_t outChannels = device_.Channels();
    for (std::size_t to = 0; to < outChannels; ++to) {
        for (std::size_t from = 0; from < channels_; ++from) {
            const float gain = matrix_[to][from];
            if (gain == 0) continue;
            for (std::size_t i = 0; i < frames; ++i) out[i * outChannels + to] += gain * line_[i * channels_ + from];
        }
    }
}

}  // namespace sound
