/*
 * Filters one mono source for two ears by multiplying spectra, a frame at a time. Render first
 * settles the direction, then puts the spectrum of the latest two frames into the history, from
 * which Convolve makes the output of each ear. During a fade the old filter works on the same
 * history. LoadFilter and Convolve share samples_ as scratch space, so they cannot overlap.
 */
#include "platform/binaural/renderer.h"

#include <algorithm>
#include <new>

namespace binaural {
namespace {

constexpr int kFadesPerSecond = 50;

std::size_t DivideRoundingUp(std::size_t value, std::size_t divisor) { return (value + divisor - 1) / divisor; }

}  // namespace

// Members are initialised in the order of the class, so history_ exists before the filters copy
// its shape. The fade is rounded up to whole frames, as fade_left_ is unsigned and falls by a
// frame at a time: at 48000 Hz, 960 samples become 1024 with frames of 256.
Effect::Effect(const Hrtf& hrtf, const AudioSettings& audio)
    : hrtf_(hrtf),
      frame_size_(audio.frame_size),
      fade_length_(DivideRoundingUp(audio.rate / kFadesPerSecond, frame_size_) * frame_size_),
      forward_(kiss_fftr_alloc(2 * audio.frame_size, 0, nullptr, nullptr)),
      inverse_(kiss_fftr_alloc(2 * audio.frame_size, 1, nullptr, nullptr)),
      window_(2 * frame_size_),
      history_(DivideRoundingUp(hrtf.Length(), frame_size_), Spectrum(frame_size_ + 1)),
      filter_{history_, history_},
      old_filter_(filter_),
      response_(history_.size() * frame_size_),
      samples_(2 * frame_size_),
      sum_(frame_size_ + 1) {
    if (!forward_ || !inverse_) throw std::bad_alloc();
}

void Effect::Render(Vector direction, const float* input, std::array<float*, kEars> ears) {
    // A new direction waits for the running fade to end, since there is room for only two filters.
    if (fade_left_ == 0) TurnTo(direction);
    // Comes after TurnTo, so the frame that brings the first sound still starts in its place.
    has_sounded_ = has_sounded_ || std::any_of(input, input + frame_size_, [](float sample) { return sample != 0; });

    std::copy_n(window_.data() + frame_size_, frame_size_, window_.data());
    std::copy_n(input, frame_size_, window_.data() + frame_size_);
    // The oldest spectrum moves to the front, where its memory is overwritten with the newest.
    std::rotate(history_.begin(), history_.end() - 1, history_.end());
    kiss_fftr(forward_.get(), window_.data(), history_.front().data());

    for (int ear = 0; ear < kEars; ++ear) {
        // Copied out at once, because convolving with the old filter overwrites the result.
        std::ranges::copy(Convolve(filter_[ear]), ears[ear]);
        if (fade_left_ == 0) continue;
        const std::span<const float> old = Convolve(old_filter_[ear]);
        for (std::size_t i = 0; i < frame_size_; ++i) {
            // Falls steadily from 1. With a fade of 1024 and frames of 256, the second frame
            // starts at 0.75 and the last sample of the fade has 1/1024.
            const float oldShare = static_cast<float>(fade_left_ - i) / static_cast<float>(fade_length_);
            ears[ear][i] += oldShare * (old[i] - ears[ear][i]);
        }
    }
    if (fade_left_ > 0) fade_left_ -= frame_size_;
}

void Effect::TurnTo(Vector direction) {
    // Without a measurement nothing is loaded yet, so even a direction equal to the initial one
    // must go on.
    if (measurement_ && direction == direction_) return;
    direction_ = direction;
    const Measurement& nearest = FindNearestMeasurement(direction);
    if (&nearest == measurement_) return;
    measurement_ = &nearest;
    // The present filter becomes the old one, and the one before it is overwritten. This is only
    // right while no fade is running.
    std::swap(filter_, old_filter_);
    LoadFilter(nearest);
    // A source that has been silent so far starts in its place instead of sliding there.
    if (has_sounded_) fade_left_ = fade_length_;
}

void Effect::LoadFilter(const Measurement& measurement) {
    // The inverse transform does not scale, so the filter does.
    const float scale = 1 / static_cast<float>(samples_.size());
    std::ranges::fill(samples_, 0.0f);
    for (int ear = 0; ear < kEars; ++ear) {
        hrtf_.GetResponse(measurement, ear, response_);
        for (std::size_t partition = 0; partition < history_.size(); ++partition) {
            // The second half of samples_ stays zero, as overlap-save needs. Beyond Length()
            // response_ keeps its initial zeros: 279 taps in frames of 256 fill two partitions,
            // the last 233 samples being zero.
            for (std::size_t i = 0; i < frame_size_; ++i) samples_[i] = scale * response_[partition * frame_size_ + i];
            kiss_fftr(forward_.get(), samples_.data(), filter_[ear][partition].data());
        }
    }
}

// Partition n holds the taps that start n frames late, so it is multiplied with the window of n
// frames ago.
std::span<const float> Effect::Convolve(const Partitions& response) {
    std::ranges::fill(sum_, kiss_fft_cpx{});
    for (std::size_t partition = 0; partition < history_.size(); ++partition) {
        const Spectrum& x = history_[partition];
        const Spectrum& h = response[partition];
        for (std::size_t bin = 0; bin < sum_.size(); ++bin) {
            sum_[bin].r += x[bin].r * h[bin].r - x[bin].i * h[bin].i;
            sum_[bin].i += x[bin].r * h[bin].i + x[bin].i * h[bin].r;
        }
    }
    kiss_fftri(inverse_.get(), sum_.data(), samples_.data());
    // The product of spectra is a circular convolution: the first half has wrapped round, and only
    // the last frame is valid output.
    return std::span(samples_).last(frame_size_);
}

}  // namespace binaural
