/*
 * Plays a parsed song as a stream of stereo frames. Read builds a synthesizer at the current
 * position when there is none, and hands out its blocks piece by piece. Seek and SetFont drop the
 * synthesizer, so that the next Read starts a new one.
 */
#include "platform/sound/midi/song_source.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/sound/midi/sample_bank.h"
#include "platform/sound/midi/synthesizer.h"

namespace sound::midi {
namespace {

// Many songs end in the tick of their last event, which would cut the last notes short.
constexpr double kRingOutSeconds = 0.4;
// For what still sounds at the end, and for the held notes after a seek.
constexpr double kFadeOutSeconds = 0.15;
constexpr double kFadeInSeconds = 0.005;

class SongSource final : public MidiSource {
public:
    // The song needs an event for back(), and the configuration a font, since SetFont ignores a
    // null one. max_voices is raised to 1 before the cast, which would turn a negative number into
    // a huge one.
    SongSource(Song song, const MidiConfig& config)
        : song_(std::move(song)),
          config_{config.rate, static_cast<std::size_t>(std::max(1, config.max_voices)),
                  config.sinc_interpolation ? Interpolation::kSinc : Interpolation::kCubic},
          length_(std::llround(std::max(song_.seconds, song_.events.back().seconds + kRingOutSeconds) * config.rate)) {
        info_.format = {config.rate, 2};
        SetFont(config.font);
    }

    const SourceInfo& Info() const override { return info_; }
    std::optional<std::int64_t> Length() const override { return length_; }

    ReadResult Read(float* samples, std::size_t frames) override {
        if (!synthesizer_) {
            synthesizer_.emplace(song_, *samples_, config_, position_);
            start_ = position_;
        }
        ReadResult result;
        for (; result.frames < frames && position_ < length_; ++result.frames, ++position_) {
            // Counted from where the synthesizer began, so a block that one read leaves half used
            // goes on in the next.
            const std::int64_t index = (position_ - start_) % kBlockFrames;
            if (index == 0) block_ = synthesizer_->Render();
            const float fade = Fade();
            *samples++ = block_.left[index] * fade;
            *samples++ = block_.right[index] * fade;
        }
        if (position_ == length_) result.state = ReadState::kEnded;
        return result;
    }

    // The work is left to the next read, so a run of seeks costs no more than one.
    bool Seek(std::int64_t frame) override {
        // The length itself is allowed; the next read then gives no frames and reports the end.
        if (frame < 0 || frame > length_) return false;
        synthesizer_.reset();
        position_ = frame;
        return true;
    }

    void SetFont(std::shared_ptr<SoundFont> font) override {
        if (!font || font == font_) return;
        // The synthesizer was built on the old bank, so it goes first. The position stays, and the
        // song plays on from there.
        synthesizer_.reset();
        font_ = std::move(font);
        samples_ = std::make_unique<SampleBank>(font_, song_);
    }

private:
    float Fade() const {
        // A song played from frame 0 has no fade-in, which would soften its first notes. After a
        // seek, at 44,100 Hz, the gain climbs from 0 over about 220 frames.
        const double in = start_ == 0 ? 1 : static_cast<double>(position_ - start_) / (kFadeInSeconds * config_.rate);
        const double out = static_cast<double>(length_ - position_) / (kFadeOutSeconds * config_.rate);
        return static_cast<float>(std::min({1.0, in, out}));
    }

    const Song song_;
    const SynthesizerConfig config_;
    const std::int64_t length_;
    SourceInfo info_;

    // Destroyed in reverse order: the synthesizer, then the bank, then the font they were made
    // from.
    std::shared_ptr<SoundFont> font_;
    std::unique_ptr<SampleBank> samples_;
    std::optional<Synthesizer> synthesizer_;
    std::int64_t start_ = 0;  // where the synthesizer began
    std::int64_t position_ = 0;
    StereoBlock block_;
};

}  // namespace

std::unique_ptr<MidiSource> MakeSongSource(Song song, const MidiConfig& config) {
    return std::make_unique<SongSource>(std::move(song), config);
}

}  // namespace sound::midi
