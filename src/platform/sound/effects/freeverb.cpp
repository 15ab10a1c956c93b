// The classic Schroeder-Moorer room: per channel eight damped combs side by side, then four all-passes in a row.
#include <array>
#include <vector>

#include "platform/sound/effects/delay_line.h"
#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

// No two lengths share a small multiple, so the resonances spread evenly.
constexpr std::array kCombSeconds = {0.02531, 0.02693, 0.02897, 0.03079, 0.03229, 0.03389, 0.03533, 0.03671};
constexpr std::array kAllPassSeconds = {0.01259, 0.01009, 0.00773, 0.00509};
// Each channel's lines are this much longer than the one's before, which makes their reverbs differ.
constexpr double kChannelSpreadSeconds = 0.00053;
// The outputs of eight combs are added up, and at the highest feedback of 0.98 each can raise a
// steady signal by 1 / (1 - 0.98) = 50, so the input is made small first.
constexpr float kInputGain = 0.06f;
constexpr float kAllPassGain = 0.6f;

class Room {
public:
    // At 44100 Hz the first comb is 1116 frames long for channel 0 and 1140 for channel 1.
    Room(int rate, int channel) {
        const auto length = [&](double seconds) {
            return DelayFrames(seconds + channel * kChannelSpreadSeconds, rate);
        };
        for (const double seconds : kCombSeconds) combs_.emplace_back(length(seconds));
        for (const double seconds : kAllPassSeconds) all_passes_.emplace_back(length(seconds));
    }

    float Process(float input, float feedback, float damping) {
        float output = 0;
        for (Stage& comb : combs_) {
            const float delayed = comb.line.Read(comb.length);
            // A one-pole low-pass inside the loop: with damping 0.4 it takes 0.6 of the new sample
            // and 0.4 of its last output, so treble fades further on every round. With 0 it passes
            // the sample unchanged.
            comb.damped = delayed + damping * (comb.damped - delayed);
            comb.line.Write(input + feedback * comb.damped);
            output += delayed;
        }
        for (Stage& stage : all_passes_)
            output = stage.line.AllPass(output, stage.line.Read(stage.length), kAllPassGain);
        return output;
    }

    void Clear() {
        for (Stage& comb : combs_) {
            comb.line.Clear();
            comb.damped = 0;
        }
        for (Stage& stage : all_passes_) stage.line.Clear();
    }

private:
    // The length is kept beside the line because the line rounds its storage up to a power of two:
    // 1116 frames occupy 2048. Only the combs use damped.
    struct Stage {
        explicit Stage(int frames) : length(frames), line(frames) {}
        int length;
        DelayLine line;
        float damped = 0;
    };

    std::vector<Stage> combs_;
    std::vector<Stage> all_passes_;
};

class Freeverb {
public:
    using Parameters = FreeverbParameters;

    explicit Freeverb(Format format) : rate_(format.rate) {
        for (int channel = 0; channel < format.channels; ++channel) rooms_.emplace_back(format.rate, channel);
    }

    static bool Accepts(const Parameters& p) {
        return p.channel == kAllChannels && p.mode == 0 && InRange(p.dry_mix, 0, 1) && InRange(p.wet_mix, 0, 3) &&
               InRange(p.room_size, 0, 1) && InRange(p.damp, 0, 1) && InRange(p.width, 0, 1);
    }

    void Configure(const Parameters& p, int glideFrames) {
        dry_.MoveTo(p.dry_mix, glideFrames);
        wet_.MoveTo(p.wet_mix, glideFrames);
        width_.MoveTo(p.width, glideFrames);
        // Runs from 0.7 to 0.98 over the accepted room sizes. It must stay below 1, or the combs
        // would never die away.
        feedback_.MoveTo(0.7f + 0.28f * p.room_size, glideFrames);
        // The exponent keeps the low-pass at the same frequency whatever the rate.
        damping_.MoveTo(std::pow(0.4f * p.damp, 44100.0f / static_cast<float>(rate_)), glideFrames);
    }

    void ProcessFrame(std::span<float> frame) {
        // Every room gets the same mono input, so the channels' reverbs differ only through their
        // line lengths.
        const float input = kInputGain * MeanOf(frame);
        const float feedback = feedback_.Next();
        const float damping = damping_.Next();
        std::array<float, kMaxChannels> reverbs;
        for (std::size_t c = 0; c < frame.size(); ++c) reverbs[c] = rooms_[c].Process(input, feedback, damping);

        // Needs the reverbs of all channels, hence the separate loop before it.
        const float common = MeanOf({reverbs.data(), frame.size()});
        const float dry = dry_.Next();
        const float wet = wet_.Next();
        const float width = width_.Next();
        for (std::size_t c = 0; c < frame.size(); ++c) {
            // Width moves each reverb away from the common mean: 0.3 and 0.1 have the mean 0.2,
            // and a width of 0.5 gives 0.25 and 0.15.
            frame[c] = dry * frame[c] + wet * (common + width * (reverbs[c] - common));
        }
    }

    void Reset() {
        for (Room& room : rooms_) room.Clear();
    }

private:
    int rate_;
    std::vector<Room> rooms_;
    Glide dry_;
    Glide wet_;
    Glide width_;
    Glide feedback_;
    Glide damping_;
};

}  // namespace

std::unique_ptr<Effect> CreateFreeverb(Format format) { return std::make_unique<TypedEffect<Freeverb>>(format); }

}  // namespace sound
