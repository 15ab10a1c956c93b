/*
 * Multiplies the samples of all channels by one gain, which glides to a new setting frame by
 * frame.
 */
#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

class Volume {
public:
    using Parameters = VolumeParameters;

    explicit Volume(Format) {}

    static bool Accepts(const Parameters& p) { return p.channel == kAllChannels && InRange(p.volume, 0, 100); }

    // The volume is the factor itself and no percentage: 1 changes nothing, 100 adds 40 dB.
    void Configure(const Parameters& p, int glideFrames) { gain_.MoveTo(p.volume, glideFrames); }

    void ProcessFrame(std::span<float> frame) {
        const float gain = gain_.Next();
        for (float& sample : frame) sample *= gain;
    }

    void Reset() {}

private:
    Glide gain_;
};

}  // namespace

std::unique_ptr<Effect> CreateVolume(Format format) { return std::make_unique<TypedEffect<Volume>>(format); }

}  // namespace sound
