/*
 * Sends synthetic signals through a Stretcher and measures the pitch, level, timing, stereo phase
 * and silence of what comes out. A test sets kit_ up for the current preset with Configure, passes
 * its signal through Run, and compares output and input at times shifted by the latencies. Input
 * frame f is expected at output frame (f + input latency) / speed + output latency, since the
 * first delay passes at the pace of the input and the second at that of the output. Run does not
 * reset the kit, so a second Run without Configure or Reset between them also tests what the first
 * one left behind.
 */
#include "platform/stretch/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numbers>

#include "tones.h"

namespace {

using namespace acoustics;
using Channels = std::vector<Signal>;

// NaN differs from everything, itself included, so an output frame that was never written fails
// any comparison it takes part in.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct Preset {
    int block;
    int interval;
    bool split;
};

class StretchTest : public testing::TestWithParam<Preset> {
protected:
    void Configure(int channels, float semitones = 0, float tonalityLimit = 0) {
        kit_.Configure(channels, GetParam().block, GetParam().interval, GetParam().split);
        kit_.SetTransposeSemitones(semitones, tonalityLimit);
    }

    // In calls of uneven sizes, down to none. What the kit leaves unwritten stays NaN.
    Channels Run(const Channels& input, double speed) {
        const auto frames = static_cast<int>(input[0].size());
        // Rounds the position since the start, not the length of each call, so rounding errors do
        // not add up. At speed 3, calls of 1024 and 300 frames end at output frames 341 and 441,
        // which asks for 341 and then 100 frames.
        const auto outputAt = [&](int frame) { return static_cast<int>(frame / speed); };
        Channels output(input.size(), Signal(outputAt(frames), kNan));
        constexpr int kSizes[] = {1024, 0, 300, 9000, 1024};
        // The call counter advances apart from begin; otherwise the size of 0 would be picked
        // forever.
        for (int begin = 0, call = 0; begin < frames; ++call) {
            const int end = std::min(frames, begin + kSizes[call % std::size(kSizes)]);
            std::vector<const float*> inputs;
            std::vector<float*> outputs;
            for (const Signal& channel : input) inputs.push_back(channel.data() + begin);
            for (Signal& channel : output) outputs.push_back(channel.data() + outputAt(begin));
            // Neighbouring calls share a boundary, so the output lengths add up to exactly
            // outputAt(frames), the size given to the buffers.
            kit_.Process(inputs.data(), end - begin, outputs.data(), outputAt(end) - outputAt(begin));
            begin = end;
        }
        return output;
    }

    void ExpectDelayedCopy(const Signal& input, const Signal& output, std::size_t from) const {
        const int latency = kit_.InputLatency() + kit_.OutputLatency();
        // The last frames of the input, as many as the latency, have not come out when the output
        // ends, so they are not compared.
        for (std::size_t i = from; i + latency < output.size(); ++i) {
            ASSERT_NEAR(output[i + latency], input[i], 1e-4) << "frame " << i;
        }
    }

    stretch::Stretcher kit_;
};

TEST_P(StretchTest, ChordsKeepTheirPitchLevelAndPlaceInTheStereoImage) {
    const std::vector<double> notes = {130.81, 164.81, 196, 1046.5, 5274};
    for (const double speed : {0.5, 1.0, 1.37, 2.0, 3.0}) {
        for (const float semitones : {-12.f, 0.f, 5.f, 12.f}) {
            Configure(2, semitones);
            // The chord lasts as many seconds as the speed, so the output is about one second long
            // at every speed and MeasureTone has enough frames for its window. The right channel
            // has a third of the left's amplitude and runs 2 radians ahead.
            const Channels output = Run({Chord(notes, 0.15, speed), Chord(notes, 0.05, speed, 2)}, speed);
            for (const double hz : notes) {
                SCOPED_TRACE(testing::Message() << hz << " Hz, speed " << speed << ", semitones " << semitones);
                // Twelve semitones double the frequency: at +12 the 5274 Hz note is looked for at
                // 10548 Hz. The speed must not show in the pitch.
                const Tone left = MeasureTone(output[0], hz * std::exp2(semitones / 12));
                const Tone right = MeasureTone(output[1], hz * std::exp2(semitones / 12));
                EXPECT_NEAR(left.cents, 0, 5);
                EXPECT_NEAR(Decibels(left.amplitude / 0.15), 0, 1);
                // Three times the right amplitude over the left is 1, or 0 dB, if both channels
                // were scaled alike.
                EXPECT_NEAR(Decibels(3 * right.amplitude / left.amplitude), 0, 0.2);
                // remainder brings the difference into the range from -π to π, so phases that
                // wrapped differently still give 2.
                EXPECT_NEAR(std::remainder(right.phase - left.phase, kTurn), 2, 0.05);
            }
        }
    }
}

// Syllables of a low voice, each rising in pitch and swelling, with pauses between them, sped up: nearly all pauses
// stay silent, and the syllables keep most of their level.
TEST_P(StretchTest, SpedUpSpeechKeepsItsPausesQuiet) {
    constexpr double kSyllable = 0.15, kPause = 0.15;
    Signal syllable(Frames(kSyllable));
    double phase = 0;
    for (std::size_t i = 0; i < syllable.size(); ++i) {
        const double progress = static_cast<double>(i) / syllable.size();
        // Adds up the phase instead of multiplying frequency by time, so the glide from 100 to 150
        // Hz is as meant and has no jumps.
        phase += kTurn * (100 + 50 * progress) / kSampleRate;
        double sample = 0;
        for (int harmonic = 1; harmonic <= 20; ++harmonic) sample += std::sin(harmonic * phase) / harmonic;
        // The half sine starts and ends the syllable near zero, so no click spills into the pause.
        syllable[i] = static_cast<float>(0.1 * std::sin(std::numbers::pi * progress) * sample);
    }
    Signal input;
    for (int count = 0; count < 12; ++count) {
        input.insert(input.end(), syllable.begin(), syllable.end());
        // resize appends zeros, which makes the pause true silence.
        input.resize(input.size() + Frames(kPause));
    }
    for (const double speed : {2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        Configure(1);
        const Signal output = Run({input}, speed)[0];
        // Turns a time in the input into the time at which it is heard in the output, both in
        // seconds.
        const auto heard = [&](double seconds) {
            return ((seconds * kSampleRate + kit_.InputLatency()) / speed + kit_.OutputLatency()) / kSampleRate;
        };
        int silentPauses = 0;
        // Leaves out the first two and last two syllables, away from the ends of the signal.
        for (int count = 2; count < 10; ++count) {
            const double begin = count * (kSyllable + kPause);
            const double end = begin + kSyllable;
            const double spoken = Level(Between(input, begin, end));
            EXPECT_NEAR(Level(Between(output, heard(begin), heard(end))), spoken, 4);
            // Adds 1 for a pause more than 60 below its syllable. Trimming 0.01 s at each end
            // leaves 0.03 s of the 0.05 s that a pause lasts at speed 3.
            silentPauses += Level(Between(output, heard(end) + 0.01, heard(end + kPause) - 0.01)) < spoken - 60;
        }
        EXPECT_GE(silentPauses, 7);
    }
}

TEST_P(StretchTest, AboveTheTonalityLimitFrequenciesMoveOnlyAsFarAsTheLimit) {
    // The limit is given as a fraction of the sample rate, here 2000 Hz, with a shift of one
    // octave.
    Configure(1, 12, 2000.0f / kSampleRate);
    // The shift and the limit have to survive Reset, or the tones below would not be found where
    // they are expected.
    kit_.Reset();
    const Signal output = Run({Chord({500, 6000}, 0.3, 1)}, 1)[0];
    // 500 Hz lies under the limit and doubles to 1000. 6000 Hz lies above it and moves by the 2000
    // Hz that the limit itself moves, to 8000.
    EXPECT_NEAR(MeasureTone(output, 1000).amplitude, 0.3, 0.02);
    EXPECT_NEAR(MeasureTone(output, 8000).amplitude, 0.3, 0.02);
}

TEST_P(StretchTest, WithNothingToChangeItOnlyDelays) {
    Configure(6);
    Channels input(6, Signal(2 * kSampleRate));
    // Only the last of six channels sounds, so mixed-up channels or leakage into a silent one
    // would show.
    input[5] = WhiteNoise(2);
    const Channels output = Run(input, 1);
    ExpectDelayedCopy(input[5], output[5], 0);
    // Exact equality: a silent channel must stay at zero, without even rounding noise.
    EXPECT_EQ(output[0], input[0]);

    // Without a new Configure, the kit has to find its way from speed 1.7 back to a plain delay.
    // It gets one and a half seconds of input to settle.
    Run(input, 1.7);
    ExpectDelayedCopy(input[5], Run(input, 1)[5], 3 * kSampleRate / 2);
}

TEST_P(StretchTest, AClickStaysSharpAndComesWhenTheLatenciesSay) {
    for (const double speed : {0.5, 0.8, 1.25, 2.0, 3.0}) {
        Configure(1);
        Signal input(kSampleRate);
        input[20000] = 1;
        const Signal output = Run({input}, speed)[0];
        const double due = (20000 + kit_.InputLatency()) / speed + kit_.OutputLatency();
        double near = 0, all = 0;
        for (std::size_t i = 0; i < output.size(); ++i) {
            all += output[i] * output[i];
            // due is a double, so i is converted and the difference may go below zero without
            // wrapping. Near means within 3 ms on either side.
            if (std::abs(i - due) < 0.003 * kSampleRate) near += output[i] * output[i];
        }
        EXPECT_GT(near, 0.8 * all) << "speed " << speed;
        // And it is there, with its energy divided by the speed as the attacks below have it.
        EXPECT_GT(10 * std::log10(near * speed), speed > 2 ? -4 : -4.5) << "speed " << speed;
    }
}

// Clicks and bursts of noise in silence, each a little later than the last against the kit's blocks: each comes when
// the latencies say, with its energy divided by the speed.
TEST_P(StretchTest, AttacksKeepTheirPlaceAndLevel) {
    constexpr int kBursts = 14;
    constexpr double kSpacing = 0.3;
    const Signal noise = WhiteNoise(0.02, 7);
    for (const double speed : {1.05, 1.25, 1.5, 2.0, 2.7, 3.0}) {
        for (const double milliseconds : {0.0, 2.0, 5.0, 10.0, 20.0}) {
            Configure(1);
            // At 0 ms the burst is a single frame, a click of height 1.
            const std::size_t length = std::max<std::size_t>(1, Frames(milliseconds / 1000));
            Signal input(Frames(kBursts * kSpacing + 1));
            for (int burst = 0; burst < kBursts; ++burst) {
                // The extra 137 frames per burst shift each one against the kit's blocks, so
                // different alignments are covered.
                const std::size_t begin = Frames(0.5 + burst * kSpacing) + burst * 137;
                for (std::size_t i = 0; i < length; ++i) input[begin + i] = milliseconds == 0 ? 1 : 4 * noise[i];
            }
            const Signal output = Run({input}, speed)[0];
            for (int burst = 0; burst < kBursts; ++burst) {
                const std::size_t begin = Frames(0.5 + burst * kSpacing) + burst * 137;
                // Follows the middle of the burst, since its start and end move closer together as
                // the speed rises.
                const double due = (begin + length / 2.0 + kit_.InputLatency()) / speed + kit_.OutputLatency();
                // Half the shortened burst plus 5 ms of room: 20 ms at speed 2 gives 10 ms each
                // way.
                const double half = length / 2.0 / speed + 0.005 * kSampleRate;
                // Multiplying by the speed cancels the expected loss, so a burst that kept its
                // level gives 1, or 0 dB.
                const double kept = Energy(std::span(output).subspan(std::lround(due - half), std::lround(2 * half))) /
                                    Energy(std::span(input).subspan(begin, length)) * speed;
                SCOPED_TRACE(testing::Message() << milliseconds << " ms at speed " << speed << ", burst " << burst);
                // Faster, the window is smoothed over a longer sound; a 20 ms burst on the cheaper preset keeps 4.7 dB.
                EXPECT_NEAR(10 * std::log10(kept), 0, speed <= 1.5 ? 3 : speed <= 2 ? 4.5 : 5);
            }
        }
    }
}

// Music whose loudness changes, within blocks and from one to the next, keeps its level and its swing: the tone that
// goes through it measures the same at each part of the period as it did in the input.
TEST_P(StretchTest, MusicKeepsItsLevelAndSwing) {
    constexpr double kSeconds = 6;
    struct Case {
        const char* name;
        double hz;      // of the tone that is followed
        double period;  // of the music, in seconds
        Signal signal;
    };
    Signal tremolo = Chord({440}, 0.2, kSeconds);  // 12 dB at 5 Hz
    for (std::size_t i = 0; i < tremolo.size(); ++i) {
        // The exponent swings the gain between 0 and -12 dB.
        tremolo[i] *= static_cast<float>(std::pow(10, (-6 + 6 * std::sin(kTurn * 5 * i / kSampleRate)) / 20));
    }
    Signal beats = Chord({110}, 0.1, kSeconds);  // under a 2 kHz burst every 250 ms
    Signal drums = Chord({110}, 0.1, kSeconds);  // under a noisy hit every 500 ms
    const Signal noise = WhiteNoise(kSeconds, 3);
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const double beat = std::fmod(static_cast<double>(i) / kSampleRate, 0.25);
        if (beat < 0.03) {
            // Squared below, this rises from zero and returns to it smoothly, so the burst has no
            // hard edges.
            const double swell = std::sin(std::numbers::pi * beat / 0.03);
            beats[i] += static_cast<float>(0.4 * swell * swell * std::sin(kTurn * 2000 * i / kSampleRate));
        }
        const double hit = std::fmod(static_cast<double>(i) / kSampleRate, 0.5);
        // The difference of neighbouring noise samples is weak at low frequencies, which keeps the
        // hits from masking the 110 Hz tone that is measured. The first frame has no neighbour
        // before it.
        if (i > 0) drums[i] += static_cast<float>(2 * (noise[i] - noise[i - 1]) * std::exp(-hit / 0.04));
    }
    const std::vector<Case> cases = {
        {"tremolo", 440, 0.2, tremolo}, {"beats", 110, 0.25, beats}, {"drums over bass", 110, 0.5, drums}};
    // The tone's level in each eighth of the period, over a number of periods, fitted by least squares so that parts of
    // a cycle do not count.
    const auto profile = [](View signal, double hz, double period, int periods) {
        constexpr int kEighths = 8;
        const double framesPerPeriod = period * kSampleRate;
        std::vector<double> levels(kEighths);
        for (int eighth = 0; eighth < kEighths; ++eighth) {
            double power = 0;
            for (int repeat = 0; repeat < periods; ++repeat) {
                // Both bounds are rounded from the exact position, so the eighths join without
                // gaps and do not drift over the periods.
                const auto first = static_cast<std::size_t>((repeat + eighth / 8.0) * framesPerPeriod);
                const auto last = static_cast<std::size_t>((repeat + (eighth + 1) / 8.0) * framesPerPeriod);
                double cc = 0, ss = 0, cs = 0, xc = 0, xs = 0;
                for (std::size_t i = first; i < last; ++i) {
                    const double c = std::cos(kTurn * hz * i / kSampleRate), s = std::sin(kTurn * hz * i / kSampleRate);
                    cc += c * c, ss += s * s, cs += c * s, xc += signal[i] * c, xs += signal[i] * s;
                }
                // Solves the two normal equations for x ≈ a·cos + b·sin. The cs term matters
                // because an eighth rarely holds whole cycles: for the beats it is 31.25 ms, about
                // 3.4 cycles of 110 Hz.
                const double determinant = cc * ss - cs * cs;
                const double a = (xc * ss - xs * cs) / determinant, b = (xs * cc - xc * cs) / determinant;
                // The mean square of a sinusoid with these two parts. Its phase drops out, so the
                // stretcher is free to change it.
                power += (a * a + b * b) / 2;
            }
            levels[eighth] = 10 * std::log10(power / periods);
        }
        return levels;
    };
    for (const Case& music : cases) {
        for (const double speed : {1.05, 1.1, 1.25, 1.5, 2.0, 2.7, 3.0}) {
            Configure(1);
            const Signal output = Run({music.signal}, speed)[0];
            const double latency = (kit_.InputLatency() / speed + kit_.OutputLatency()) / kSampleRate;
            // Four seconds of music, taken from the second second on: 20, 16 or 8 periods.
            const auto periods = static_cast<int>(4 / music.period);
            // One second is a whole number of periods in all three cases, so the first eighth
            // starts where the period starts. In the output the period is divided by the speed
            // while hz stays the same.
            const std::vector<double> before =
                profile(std::span(music.signal).subspan(Frames(1)), music.hz, music.period, periods);
            // From where the first second of the input comes out.
            const std::vector<double> after = profile(std::span(output).subspan(Frames(1 / speed + latency)), music.hz,
                                                      music.period / speed, periods);
            for (std::size_t eighth = 0; eighth < before.size(); ++eighth) {
                SCOPED_TRACE(testing::Message() << music.name << " at speed " << speed << ", eighth " << eighth);
                // Faster still, the swing is smoothed a little by the window.
                EXPECT_NEAR(after[eighth], before[eighth], speed <= 2 ? 0.5 : 1);
            }
        }
    }
}

TEST_P(StretchTest, ResetLeavesNoTrace) {
    Configure(1, 3);
    Run({WhiteNoise(0.25)}, 2);
    kit_.Reset();
    // Silence after noise must give exact zeros, so any remainder of the noise fails.
    EXPECT_EQ(Run({Signal(20000)}, 2)[0], Signal(10000));
}

TEST_P(StretchTest, RecoversFromSamplesAndSettingsThatAreNoNumbers) {
    Configure(1, 7);
    // The tone is looked for 7 semitones up at the end, so this call must leave the earlier
    // setting in force.
    kit_.SetTransposeSemitones(kNan, kNan);
    Signal input = Chord({440}, 0.5, 3);
    input[100] = kNan;
    input[200] = std::numeric_limits<float>::infinity();
    input[300] = std::numeric_limits<float>::max();
    const Signal output = Run({input}, 2)[0];
    // Also fails if Run left any frame unwritten, since those hold NaN.
    EXPECT_TRUE(std::ranges::all_of(output, [](float sample) { return std::isfinite(sample); }));
    EXPECT_NEAR(MeasureTone(output, 440 * std::exp2(7 / 12.0)).amplitude, 0.5, 0.02);
}

// A block is 4 intervals long in the first preset and 2.5 in the second. The name depends on split
// alone, and gtest wants unique names, so a third preset needs another way of naming.
INSTANTIATE_TEST_SUITE_P(Presets, StretchTest, testing::Values(Preset{5292, 1323, false}, Preset{4410, 1764, true}),
                         [](const auto& info) { return info.param.split ? "Cheaper" : "Default"; });

}  // namespace
