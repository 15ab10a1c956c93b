/*
 * Repeats each channel's sound through a delay line of its own, with feedback that can cross
 * between the first two channels. Configure only sets targets for the glides and taps, and
 * ProcessFrame moves them on by one step per frame.
 */
#include <array>
#include <vector>

#include "platform/sound/effects/delay_line.h"
#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

constexpr float kLongestDelay = 2;

class Echo {
public:
    using Parameters = EchoParameters;

    // The lines are sized for the longest delay that Accepts lets through, so a later change of
    // delay needs no new memory.
    explicit Echo(Format format)
        : rate_(format.rate), lines_(format.channels, DelayLine(DelayFrames(kLongestDelay, format.rate))) {}

    static bool Accepts(const Parameters& p) {
        return p.channel == kAllChannels && InRange(p.dry_mix, 0, 1) && InRange(p.wet_mix, 0, 1) &&
               InRange(p.feedback, 0, 0.99f) && InRange(p.delay, 0.001f, kLongestDelay);
    }

    void Configure(const Parameters& p, int glideFrames) {
        dry_.MoveTo(p.dry_mix, glideFrames);
        wet_.MoveTo(p.wet_mix, glideFrames);
        feedback_.MoveTo(p.feedback, glideFrames);
        for (Tap& tap : taps_) tap.MoveTo(DelayFrames(p.delay, rate_), glideFrames);
        changes_sides_ = p.stereo != 0 && lines_.size() >= 2;
    }

    void ProcessFrame(std::span<float> frame) {
        const float dry = dry_.Next();
        const float wet = wet_.Next();
        const float feedback = feedback_.Next();
        std::array<float, kMaxChannels> echoes;
        // All echoes are read before any line is written, because with crossed sides channel 0
        // needs the echo of channel 1.
        for (std::size_t c = 0; c < frame.size(); ++c) echoes[c] = taps_[c].Read(lines_[c]);
        for (std::size_t c = 0; c < frame.size(); ++c) {
            // Only the front pair has sides to change.
            const std::size_t source = changes_sides_ && c < 2 ? 1 - c : c;
            // With crossing and a feedback of 0.5, a click on the left repeats on the left at full
            // level, then on the right at 0.5, then on the left at 0.25. The write must come
            // before the next line replaces the input with the mix.
            lines_[c].Write(frame[c] + feedback * echoes[source]);
            frame[c] = dry * frame[c] + wet * echoes[c];
        }
    }

    void Reset() {
        for (DelayLine& line : lines_) line.Clear();
    }

private:
    int rate_;
    std::vector<DelayLine> lines_;
    std::array<Tap, kMaxChannels> taps_;
    Glide dry_;
    Glide wet_;
    Glide feedback_;
    bool changes_sides_ = false;
};

}  // namespace

std::unique_ptr<Effect> CreateEcho(Format format) { return std::make_unique<TypedEffect<Echo>>(format); }

}  // namespace sound
