// A bell made of a state-variable filter, which unlike a biquad stays calm while its coefficients move.
#include <array>
#include <numbers>

#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

// Adds a scaled band-pass of the input to the input itself, so a boost of 0 leaves the sound
// unchanged and a negative one cuts.
class PeakingEq {
public:
    using Parameters = PeakingEqParameters;

    explicit PeakingEq(Format format) : rate_(format.rate) {}

    static bool Accepts(const Parameters& p) {
        return p.channel == kAllChannels && p.band == 0 && p.q == 0 && InRange(p.bandwidth, 0.1f, 10) &&
               p.center >= 1 && std::isfinite(p.center) && InRange(p.gain, -30, 30);
    }

    // The width is fitted to the band's lower edge: near half the sample rate there is no room for the upper one.
    void Configure(const Parameters& p, int glideFrames) {
        // The tangent in Warp runs off to infinity at half the rate. At 48000 Hz the center stops
        // at 23520.
        const double center = std::min<double>(p.center, 0.49 * rate_);
        const double lowerEdge = p.center * std::exp2(-p.bandwidth / 2);
        // Even the lower edge lies past the limit, so the bell fades out. The other two
        // coefficients stay, as the fade still runs through them.
        if (lowerEdge >= center) {
            boost_.MoveTo(0, glideFrames);
            return;
        }
        const double edgeRatio = Warp(lowerEdge) / Warp(center);
        const double gain = GainFromDecibels(p.gain);
        // This damping gives the full gain at the center and its square root at the lower edge: a
        // bell of 12 dB has 6 dB there.
        const double damping = (1 / edgeRatio - edgeRatio) / std::sqrt(gain);
        frequency_.MoveTo(static_cast<float>(Warp(center)), glideFrames);
        damping_.MoveTo(static_cast<float>(damping), glideFrames);
        boost_.MoveTo(static_cast<float>(damping * (gain - 1)), glideFrames);
    }

    void ProcessFrame(std::span<float> frame) {
        // The glides advance once per frame, outside the channel loop, so that the channels share
        // one set of coefficients.
        const double frequency = frequency_.Next();
        // The loop through both integrators is solved at once, with no sample of delay inside it;
        // this is the divisor that results.
        const double scale = 1 / (1 + frequency * (frequency + damping_.Next()));
        const double boost = boost_.Next();
        for (std::size_t c = 0; c < frame.size(); ++c) {
            State& state = states_[c];
            const double band = scale * (state.band + frequency * (frame[c] - state.low));
            state.band = 2 * band - state.band;
            state.low += 2 * frequency * band;
            frame[c] += static_cast<float>(boost * band);
        }
    }

    void Reset() { states_ = {}; }

private:
    struct State {
        double band = 0;
        double low = 0;
    };

    double Warp(double hertz) const { return std::tan(std::numbers::pi * hertz / rate_); }

    int rate_;
    Glide frequency_;
    Glide damping_;
    Glide boost_;
    std::array<State, kMaxChannels> states_;
};

}  // namespace

std::unique_ptr<Effect> CreatePeakingEq(Format format) { return std::make_unique<TypedEffect<PeakingEq>>(format); }

}  // namespace sound
