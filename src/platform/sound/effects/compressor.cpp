// A feed-forward peak compressor. All channels get the same gain, so the stereo image holds.

#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

class Compressor {
public:
    using Parameters = CompressorParameters;

    explicit Compressor(Format format) : rate_(format.rate) {}

    static bool Accepts(const Parameters& p) {
        return p.channel == kAllChannels && InRange(p.gain, -60, 60) && InRange(p.threshold, -60, 0) &&
               InRange(p.ratio, 1, 100) && InRange(p.attack, 0.01f, 1000) && InRange(p.release, 0.01f, 5000);
    }

    void Configure(const Parameters& p, int glideFrames) {
        make_up_.MoveTo(GainFromDecibels(p.gain), glideFrames);
        threshold_.MoveTo(GainFromDecibels(p.threshold), glideFrames);
        slope_.MoveTo(1 - 1 / p.ratio, glideFrames);
        attack_ = SharePerFrame(p.attack);
        release_ = SharePerFrame(p.release);
    }

    // Levels are natural logarithms. The curve is applied after the smoothing, so that a new ratio does not have to
    // wait for the release.
    void ProcessFrame(std::span<float> frame) {
        float peak = 0;
        for (const float sample : frame) peak = std::max(peak, std::abs(sample));
        const float threshold = threshold_.Next();
        const double excess = peak > threshold ? std::log(peak / threshold) : 0;
        held_excess_ = std::max(excess, held_excess_ + release_ * (excess - held_excess_));
        smooth_excess_ += attack_ * (held_excess_ - smooth_excess_);
        const float gain = make_up_.Next() * static_cast<float>(std::exp(-slope_.Next() * smooth_excess_));
        for (float& sample : frame) sample *= gain;
    }

    void Reset() { held_excess_ = smooth_excess_ = 0; }

private:
    double SharePerFrame(double milliseconds) const { return 1 - std::exp(-1000 / (milliseconds * rate_)); }

    int rate_;
    Glide make_up_;
    Glide threshold_;
    Glide slope_;
    double attack_ = 0;
    double release_ = 0;
    double held_excess_ = 0;
    double smooth_excess_ = 0;
};

}  // namespace

std::unique_ptr<Effect> CreateCompressor(Format format) { return std::make_unique<TypedEffect<Compressor>>(format); }

}  // namespace sound
