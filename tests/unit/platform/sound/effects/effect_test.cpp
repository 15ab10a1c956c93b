// What holds for every effect of the layer. What each setting does to the sound is measured in effects/.
#include "platform/sound/effects/effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "acoustics.h"
#include "platform/sound/effect_parameters.h"

namespace sound {
namespace {

using namespace acoustics;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

using Setting = std::function<bool(Effect&)>;

// The returned function keeps its own copy of the parameters, so the address it passes on is valid
// whenever it is called. Its result tells whether the effect accepted them.
template <typename Parameters>
Setting Set(Parameters parameters) {
    return [parameters](Effect& effect) { return effect.SetParameters(&parameters); };
}

// One row per effect: two valid settings that lie far apart, and one with a NaN that has to be
// refused.
struct Case {
    const char* name;
    std::uint32_t type;
    Setting mild, extreme, broken;
};

const Case kCases[] = {
    {"Freeverb", kFreeverbEffect, Set(FreeverbParameters{0.9f, 0.3f, 0, 1}), Set(FreeverbParameters{0, 3, 1, 0}),
     Set(FreeverbParameters{.room_size = kNan})},
    {"Dx8", kDx8ReverbEffect, Set(Dx8ReverbParameters{0, -10, 1, 0.001f}), Set(Dx8ReverbParameters{0, 0, 3000, 0.999f}),
     Set(Dx8ReverbParameters{.reverb_time = kNan})},
    {"I3dl2", kI3dl2ReverbEffect,
     Set(I3dl2ReverbParameters{.room = -1000, .decay_time = 0.1f, .diffusion = 0, .density = 0}),
     Set(I3dl2ReverbParameters{.room = 0, .decay_time = 20}), Set(I3dl2ReverbParameters{.density = kNan})},
    {"Echo", kEchoEffect, Set(EchoParameters{0.7f, 0.3f, 0, 0.013f, 1}), Set(EchoParameters{0, 1, 0.9f, 0.107f, 1}),
     Set(EchoParameters{.delay = kNan})},
    {"Volume", kVolumeEffect, Set(VolumeParameters{.volume = 0.9f}), Set(VolumeParameters{.volume = 0.1f}),
     Set(VolumeParameters{.volume = kNan})},
    {"Eq", kPeakingEqEffect, Set(PeakingEqParameters{.center = 100, .gain = -15}),
     Set(PeakingEqParameters{.center = 100, .gain = 15}), Set(PeakingEqParameters{.center = kNan})},
    {"Compressor", kCompressorEffect, Set(CompressorParameters{6, -6, 2}), Set(CompressorParameters{20, -60, 20}),
     Set(CompressorParameters{.ratio = kNan})},
};

// Takes the signal by value, so the caller's copy stays available for comparison. The sample count
// serves as the frame count, which holds for mono alone.
Signal Through(Effect& effect, Signal signal) {
    effect.Process(signal.data(), signal.size());
    return signal;
}

// A test starts with a new mono effect that has not been given any settings.
class EveryEffect : public testing::TestWithParam<Case> {
protected:
    std::unique_ptr<Effect> effect_ = CreateEffect(GetParam().type, {kSampleRate, 1});
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(, EveryEffect, testing::ValuesIn(kCases), [](const auto& row) { return row.param.name; });

TEST_P(EveryEffect, ChangesItsSettingsWithoutAClick) {
    Signal tone = Sine(100, 2);
    const Signal original = tone;
    // Each change falls on a crest of the tone, and some come before the last one has arrived.
    const double changes[] = {0.5025, 1.0025, 1.0125, 1.0175, 1.5025, 2};
    ASSERT_TRUE(GetParam().mild(*effect_));
    std::size_t done = 0;
    bool extreme = false;
    // Processes the tone up to the given time, then switches to the other setting. The last entry
    // renders what remains up to 2 seconds, and the switch after it is no longer heard.
    for (const double time : changes) {
        effect_->Process(tone.data() + done, Frames(time) - done);
        done = Frames(time);
        extreme = !extreme;
        ASSERT_TRUE((extreme ? GetParam().extreme : GetParam().mild)(*effect_));
    }
    // Without this, an effect that did nothing would pass as free of clicks.
    EXPECT_NE(tone, original);
    EXPECT_LT(Roughness(Between(tone, 0.5, 2)), 0.004);
}

TEST_P(EveryEffect, IsNotPoisonedByWildSamplesOrSettings) {
    const Signal noise = WhiteNoise(0.3);
    EXPECT_FALSE(GetParam().broken(*effect_));
    // Until valid settings arrive, sound passes through bit for bit, even after a refused attempt.
    EXPECT_EQ(Through(*effect_, noise), noise);

    GetParam().mild(*effect_);
    EXPECT_FALSE(GetParam().broken(*effect_));
    // Two samples of 3e38 add up to more than a float can hold, so a sum inside the effect can
    // overflow even though each sample is finite.
    Through(*effect_, {kNan, INFINITY, -INFINITY, 3e38f, 3e38f});
    Through(*effect_, Signal(Frames(3)));
    // Three seconds of silence let the tail fade first. A NaN caught in a feedback path would
    // still be there, and a NaN level fails this comparison.
    EXPECT_NEAR(Level(Through(*effect_, noise)), Level(noise), 7);
}

TEST_P(EveryEffect, ForgetsItsTailWhenReset) {
    GetParam().extreme(*effect_);
    Through(*effect_, WhiteNoise(0.3));
    effect_->Reset();
    // Exactly zero, so even a faint remainder in a delay line counts as a failure.
    EXPECT_EQ(Energy(Through(*effect_, Signal(Frames(0.3)))), 0);
}

TEST_P(EveryEffect, SoundsAlikeAtEveryRateAndOnEveryChannel) {
    const auto levels = [](Format format) {
        const auto effect = CreateEffect(GetParam().type, format);
        GetParam().extreme(*effect);
        // A sweep through the bass: a steady tone would sit on or between a room's resonances.
        Signal sweep(Frames(1, format.rate));
        for (std::size_t i = 0; i < sweep.size(); ++i)
            sweep[i] = 0.25 * std::sin(3000 * std::pow(1.0 * i / format.rate, 2));
        std::vector<float> samples = Interleave(std::vector(format.channels, sweep));
        effect->Process(samples.data(), sweep.size());
        std::vector<double> result;
        for (const Signal& channel : Deinterleave(samples, format.channels)) result.push_back(Level(channel));
        return result;
    };
    const double usual = levels({kSampleRate, 2})[0];
    for (const Format format : {Format{8000, 1}, {22050, 3}, {48000, 8}, {192000, 2}}) {
        // Checks each channel against the first one of the usual stereo format, so a channel left
        // untreated or a delay counted in samples instead of time would stand out.
        for (const double level : levels(format)) EXPECT_NEAR(level, usual, 2) << format.rate;
    }
}

// The gain is 12 at the center and half of that at the edges of the band. A width of 2.5 octaves
// puts them a factor of 2 to the power 1.25 away, so 1000 Hz has edges at 420 and 2380, and 12000
// has its lower one at 5045.
TEST(PeakingEq, KeepsItsShapeUpToAndBeyondHalfTheSampleRate) {
    const struct {
        int rate;
        float center;
        double hertz, gain;
    } cases[] = {
        {44100, 1000, 420, 6},  {44100, 1000, 2380, 6},  {44100, 12000, 12000, 12}, {44100, 12000, 500, 0},
        {24000, 12000, 500, 0}, {22050, 12000, 5045, 6}, {8000, 12000, 3000, 0},    {44100, 1e30f, 15000, 0},
    };
    for (const auto& row : cases) {
        const auto effect = CreateEffect(kPeakingEqEffect, {row.rate, 1});
        ASSERT_TRUE(Set(PeakingEqParameters{.bandwidth = 2.5f, .center = row.center, .gain = 12})(*effect));
        // A click holds all frequencies equally, so its response reveals the gain at whichever one
        // is asked for.
        const Signal response = Through(*effect, Click(1, row.rate));
        EXPECT_NEAR(GainAt(response, row.hertz, row.rate), row.gain, 0.3) << row.rate << " " << row.center;
        // The response must have died away by the last tenth of a second, which an unstable filter
        // would not manage.
        EXPECT_LT(Level(Between(response, 0.9, 1, row.rate)), -150);
    }
}

}  // namespace
}  // namespace sound
