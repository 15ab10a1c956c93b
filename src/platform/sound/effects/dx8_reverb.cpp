// A plain hall: a small tank straight after the dry sound, with no separate reflections.

#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/reverb_tank.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

constexpr std::size_t kLines = 8;
constexpr double kCrossoverHertz = 2500;

class Dx8Reverb {
public:
    using Parameters = Dx8ReverbParameters;

    explicit Dx8Reverb(Format format) : tank_(format.rate, kLines) {}

    static bool Accepts(const Parameters& p) {
        return InRange(p.in_gain, -96, 0) && InRange(p.reverb_mix, -96, 0) && InRange(p.reverb_time, 0.001f, 3000) &&
               InRange(p.hf_ratio, 0.001f, 0.999f);
    }

    // Each value glides to its target over glideFrames. The reverb time arrives in milliseconds
    // and the tank takes seconds, so 1500 becomes 1.5.
    void Configure(const Parameters& p, int glideFrames) {
        in_gain_.MoveTo(GainFromDecibels(p.in_gain), glideFrames);
        wet_.MoveTo(GainFromDecibels(p.reverb_mix), glideFrames);
        tank_.Configure({.decay_seconds = p.reverb_time / 1000,
                         .treble_ratio = p.hf_ratio,
                         .crossover_hertz = kCrossoverHertz,
                         .diffusion = 1,
                         .density = 1},
                        glideFrames);
    }

    void ProcessFrame(std::span<float> frame) {
        // Taken once per frame, not per sample, so that all channels share one gain and the glide
        // advances one step per frame.
        const float inGain = in_gain_.Next();
        for (float& sample : frame) sample *= inGain;
        // The mean is taken after the input gain has been applied in place, so in_gain scales the
        // dry sound and the reverb alike, while wet_ scales the reverb alone.
        tank_.AddTo(frame, MeanOf(frame), wet_.Next());
    }

    // The glides keep their values, as these are settings and not sound.
    void Reset() { tank_.Clear(); }

private:
    ReverbTank tank_;
    Glide in_gain_;
    Glide wet_;
};

}  // namespace

std::unique_ptr<Effect> CreateDx8Reverb(Format format) { return std::make_unique<TypedEffect<Dx8Reverb>>(format); }

}  // namespace sound
