// The room model of I3DL2: the dry sound, a cluster of early reflections, then the late reverb of a large tank.
#include <array>

#include "platform/sound/effects/factories.h"
#include "platform/sound/effects/reverb_tank.h"
#include "platform/sound/effects/typed_effect.h"

namespace sound {
namespace {

constexpr std::size_t kLines = 16;
// Accepts holds the two delays to these, and the constructor sizes the room's line for their sum,
// 0.4 s. The latest reflection needs at most 0.3 + 0.0257 s and so fits as well.
constexpr float kLongestReflectionsDelay = 0.3f;
constexpr float kLongestReverbDelay = 0.1f;

struct Reflection {
    double seconds;  // after the first one
    float gain;
};

// They come from the left and the right in turn. The power of each side's gains adds up to 1.
constexpr Reflection kReflections[] = {
    {0, 0.66f},      {0.0013, 0.66f},  {0.0061, -0.53f}, {0.0079, 0.53f},
    {0.0137, 0.42f}, {0.0151, -0.42f}, {0.0223, 0.33f},  {0.0257, -0.33f},
};

// -600 millibels are -6 dB, a gain of about 0.5.
float GainFromMillibels(int millibels) { return GainFromDecibels(static_cast<float>(millibels) / 100); }

class I3dl2Reverb {
public:
    using Parameters = I3dl2ReverbParameters;

    explicit I3dl2Reverb(Format format)
        : rate_(format.rate),
          room_input_(DelayFrames(kLongestReflectionsDelay + kLongestReverbDelay, format.rate) + 1),
          tank_(format.rate, kLines) {}

    // InRange turns NaN away, and the limits protect what Configure relies on: the delays fit the
    // room's line, and decay_hf_ratio stays within the tank's limit of 1.
    static bool Accepts(const Parameters& p) {
        const auto isLevel = [](int millibels, int highest) { return millibels >= -10000 && millibels <= highest; };
        return isLevel(p.room, 0) && isLevel(p.room_hf, 0) && isLevel(p.reflections, 1000) && isLevel(p.reverb, 2000) &&
               p.room_rolloff_factor == 0 && InRange(p.decay_time, 0.1f, 20) && InRange(p.decay_hf_ratio, 0.1f, 1) &&
               InRange(p.reflections_delay, 0, kLongestReflectionsDelay) &&
               InRange(p.reverb_delay, 0, kLongestReverbDelay) && InRange(p.diffusion, 0, 100) &&
               InRange(p.density, 0, 100) && InRange(p.hf_reference, 20, 20000);
    }

    void Configure(const Parameters& p, int glideFrames) {
        // An octave below the reference, so that the treble's values have nearly been reached there.
        const double crossover = p.hf_reference / 2;
        // The filter works on what enters the room's line, so one pass colours both the
        // reflections and the late reverb.
        room_filter_.Configure(crossover, rate_, 1, GainFromMillibels(p.room_hf), glideFrames);
        // Levels in millibels add where gains would multiply: room at -1000 and reflections at 400
        // make -600, a gain of about 0.5.
        early_gain_.MoveTo(GainFromMillibels(p.room + p.reflections), glideFrames);
        late_gain_.MoveTo(GainFromMillibels(p.room + p.reverb), glideFrames);
        for (std::size_t i = 0; i < early_taps_.size(); ++i) {
            early_taps_[i].MoveTo(DelayFrames(p.reflections_delay + kReflections[i].seconds, rate_), glideFrames);
        }
        // The reverb delay counts from the first reflection: 0.02 s and 0.03 s put this tap at
        // 0.05 s.
        late_tap_.MoveTo(DelayFrames(p.reflections_delay + p.reverb_delay, rate_), glideFrames);
        tank_.Configure({.decay_seconds = p.decay_time,
                         .treble_ratio = p.decay_hf_ratio,
                         .crossover_hertz = crossover,
                         .diffusion = p.diffusion / 100,
                         .density = p.density / 100},
                        glideFrames);
    }

    void ProcessFrame(std::span<float> frame) {
        std::array<float, 2> sides{};
        for (std::size_t i = 0; i < early_taps_.size(); ++i) {
            sides[i % 2] += kReflections[i].gain * early_taps_[i].Read(room_input_);
        }
        const float late = late_tap_.Read(room_input_);
        // The mean is taken before anything is added to the frame below. Otherwise the reflections
        // would go round through the room's line again.
        room_input_.Write(room_filter_.Process(MeanOf(frame)));

        const float earlyGain = early_gain_.Next();
        // Even channels take the left side and odd ones the right; a mono frame gets only the
        // left.
        for (std::size_t c = 0; c < frame.size(); ++c) frame[c] += earlyGain * sides[c % 2];
        tank_.AddTo(frame, late, late_gain_.Next());
    }

    // Drops the stored sound alone. Gains and tap positions stay, so the effect goes on with its
    // settings.
    void Reset() {
        room_filter_.Clear();
        room_input_.Clear();
        tank_.Clear();
    }

private:
    int rate_;
    Shelf room_filter_;
    DelayLine room_input_;
    std::array<Tap, std::size(kReflections)> early_taps_;
    Tap late_tap_;
    ReverbTank tank_;
    Glide early_gain_;
    Glide late_gain_;
};

}  // namespace

std::unique_ptr<Effect> CreateI3dl2Reverb(Format format) { return std::make_unique<TypedEffect<I3dl2Reverb>>(format); }

}  // namespace sound
