/*
 * Runs synthetic tones, pauses and bursts through the speed and pitch changer and measures length,
 * frequency and level of the output. Signals hold interleaved samples, while the stream counts
 * frames, so the helpers divide by the number of channels. Feed leaves unfinished input inside the
 * stream for the next call; FeedToTheEnd flushes it out. Lengths are therefore compared with a
 * tolerance, except where the output must equal the input.
 */
#include "platform/speedy/speedy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "tones.h"

namespace {

using namespace acoustics;
using speedy::Stream;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

Signal Drain(Stream& stream, int channels = 1) {
    Signal output, block(4096 * channels);
    // Read returns frames, not samples, and 0 once nothing more is ready, which ends the loop.
    while (const int frames = stream.Read(block.data(), 4096)) {
        output.insert(output.end(), block.begin(), block.begin() + frames * channels);
    }
    return output;
}

Signal Feed(Stream& stream, const Signal& input, int channels = 1) {
    stream.Write(input.data(), static_cast<int>(input.size()) / channels);
    return Drain(stream, channels);
}

Signal FeedToTheEnd(Stream& stream, const Signal& input, int channels = 1) {
    stream.Write(input.data(), static_cast<int>(input.size()) / channels);
    stream.Flush();
    return Drain(stream, channels);
}

// The speeds at which the parts of a minute of something like speech come out.
struct Speeds {
    double pauses, vowels, transitions, overall;
};

Speeds MeasureSpeeds(float speed, float nonlinear) {
    // Seeded with its default, so each run measures the same material.
    std::minstd_rand random;
    const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    const auto pause = [&] { return Signal(Frames(between(0.2, 0.6))); };
    const auto vowel = [&] { return Chord({150, 300, 600, 1200, 2400}, 0.1, between(0.2, 0.4)); };
    // Ten bursts of 30 ms, each with new frequencies, so the spectrum keeps changing for 0.3
    // seconds, unlike in the steady vowel.
    const auto transitions = [&] {
        Signal bursts;
        for (int i = 0; i < 10; ++i) {
            const Signal burst = Chord({between(200, 1000), between(1000, 3000), between(3000, 7000)}, 0.1, 0.03);
            bursts.insert(bursts.end(), burst.begin(), burst.end());
        }
        return bursts;
    };

    Stream stream(kSampleRate, 1);
    stream.EnableNonlinearSpeedup(nonlinear);
    stream.SetSpeed(speed);
    double in[3] = {}, out[3] = {};
    while (in[0] + in[1] + in[2] < 60 * kSampleRate) {
        const Signal parts[] = {pause(), vowel(), transitions()};
        for (int i = 0; i < 3; ++i) {
            in[i] += parts[i].size();
            // What the stream still holds from one part comes out with the next. Over a minute
            // these shares stay small beside the parts themselves.
            out[i] += Feed(stream, parts[i]).size();
        }
    }
    return {in[0] / out[0], in[1] / out[1], in[2] / out[2], (in[0] + in[1] + in[2]) / (out[0] + out[1] + out[2])};
}

TEST(Speedy, ShortensPausesMostAndTransitionsLeastAndHoldsTheSpeed) {
    for (const float speed : {1.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(speed);
        const Speeds speeds = MeasureSpeeds(speed, 1);
        // Nonlinear speedup only shifts time between the parts: the whole must still come out at
        // the requested speed.
        EXPECT_NEAR(speeds.overall / speed, 1, 0.05);
        EXPECT_GT(speeds.pauses, 1.1 * speeds.vowels);
        EXPECT_GT(speeds.vowels, 1.1 * speeds.transitions);
    }
}

TEST(Speedy, SwitchedOffItShortensEverythingAlike) {
    const Speeds speeds = MeasureSpeeds(2, 0);
    for (const double speed : {speeds.pauses, speeds.vowels, speeds.transitions}) EXPECT_NEAR(speed, 2, 0.05);
}

TEST(Speedy, AtNormalSpeedAndPitchNothingChangesAndNothingIsLost) {
    Stream stream(kSampleRate, 2);
    stream.EnableNonlinearSpeedup(1);
    const Signal input = Chord({300, 7000}, 1.5, 0.5);
    // Compared sample by sample. At 1.5 the chord lies above full scale, so clipping would show as
    // well as a lost tail.
    EXPECT_EQ(FeedToTheEnd(stream, input, 2), input);
}

TEST(Speedy, PitchAndSpeedAreIndependentAndChannelsStayApartAlsoAboveFullScale) {
    const Signal tone = Chord({210}, 1.4, 3);
    // The left channel is silent, so anything heard there later has leaked from the right.
    const Signal input = Interleave({Signal(tone.size()), tone});

    Stream stream(kSampleRate, 2);
    stream.EnableNonlinearSpeedup(1);
    // One stream takes all the pairs in turn without a flush, so each setting also has to cope
    // with what the previous one left behind.
    const std::pair<float, float> settings[] = {{1, 2}, {0.5f, 0.5f}, {2, 1.26f}, {3, 0.5f}, {1.5f, 1.5f}, {0.25f, 1}};
    for (const auto& [speed, pitch] : settings) {
        SCOPED_TRACE(testing::Message() << "speed " << speed << ", pitch " << pitch);
        stream.SetSpeed(speed);
        stream.SetPitch(pitch);
        const Signal output = Feed(stream, input, 2);
        // Speed alone sets the length: 3 seconds at 0.25 give 12, whatever the pitch.
        EXPECT_NEAR(output.size() * speed / input.size(), 1, 0.05);
        const std::vector<Signal> channels = Deinterleave(output, 2);
        EXPECT_EQ(channels[0], Signal(channels[0].size()));
        const Tone right = MeasureTone(channels[1], 210 * pitch);
        EXPECT_NEAR(right.cents, 0, 5);
        EXPECT_NEAR(Decibels(right.amplitude / 1.4), 0, 0.5);
    }
}

TEST(Speedy, RaisingThePitchFoldsNothingBackIntoTheBand) {
    Stream stream(kSampleRate, 1);
    stream.SetSpeed(2);
    stream.SetPitch(2);
    // Doubled, 15000 Hz would be 30000. Where that is above half the sample rate, it would fold
    // back to kSampleRate - 30000, so this is the place to listen.
    EXPECT_LT(MeasureTone(Feed(stream, Chord({15000}, 1, 1)), kSampleRate - 30000).amplitude, 0.001);
}

TEST(Speedy, ANewSpeedActsAtOnceAndWithoutASeamAfterOneCloseToNormal) {
    Stream stream(kSampleRate, 1);
    // A second holds 210 whole periods, so the second copy follows the first without a break in
    // the input itself.
    const Signal second = Chord({210}, 0.5, 1);
    stream.SetSpeed(1.0005f);
    Signal output = Feed(stream, second);
    stream.SetSpeed(2);
    const Signal fast = Feed(stream, second);
    // Half a second, give or take 40 ms, so hardly any of the input may still run at the old
    // speed.
    EXPECT_NEAR(fast.size(), kSampleRate / 2, 0.04 * kSampleRate);

    output.insert(output.end(), fast.begin(), fast.end());
    // The steepest step of this tone is 0.5 * 2 * pi * 210 / kSampleRate, about 0.015 at 44100 Hz,
    // so a larger one than 0.02 must be a seam.
    const auto jumps = [](float before, float after) { return std::abs(after - before) > 0.02f; };
    EXPECT_EQ(std::ranges::adjacent_find(output, jumps), output.end());
}

TEST(Speedy, KeepsGoingAtTheExtremesOfRateSpeedAndPitch) {
    EXPECT_FALSE(Stream::Accepts(300, 1));
    for (const int rate : {4000, 8000, 192000}) {
        for (const auto& [speed, pitch] : {std::pair{0.1f, 2.0f}, {6.0f, 0.5f}}) {
            ASSERT_TRUE(Stream::Accepts(rate, 1));
            Stream stream(rate, 1);
            stream.EnableNonlinearSpeedup(1);
            stream.SetSpeed(speed);
            stream.SetPitch(pitch);
            // Chord counts in kSampleRate, so frequency and length are rescaled to give 400 Hz and
            // speed seconds at this rate. At 8000 Hz and speed 6 that is 48000 samples in and
            // about 8000 out.
            const Signal input = Chord({400.0 * kSampleRate / rate}, 0.5, 1.0 * speed * rate / kSampleRate);
            const double ratio = FeedToTheEnd(stream, input).size() * speed / input.size();
            // Splices of a frame or two are coarse. The fault to catch is no output, or the same output again and
            // again.
            EXPECT_TRUE(ratio > 0.33 && ratio < 1.5) << ratio << " at " << rate << " Hz and speed " << speed;
        }
    }
}

TEST(Speedy, RecoversFromSamplesAndSettingsThatAreNoNumbers) {
    Stream stream(kSampleRate, 1);
    stream.EnableNonlinearSpeedup(1);
    for (const float bad : {kNan, 0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        // Set anew each time, so each bad value meets a good one that it must leave in place. The
        // pitch has to stay at 1.
        stream.SetSpeed(2);
        stream.SetSpeed(bad);
        stream.SetPitch(bad);
    }
    Signal input = Chord({210}, 0.5, 4);
    input[100] = kNan;
    input[200] = std::numeric_limits<float>::infinity();
    // Finite, but its square overflows a float, so it can spoil a sum of energies just as infinity
    // does.
    input[300] = std::numeric_limits<float>::max();
    const Signal output = FeedToTheEnd(stream, input);
    // Four seconds at speed 2 make two, and the tone must be back at its full level despite the
    // three bad samples.
    EXPECT_NEAR(output.size(), 2 * kSampleRate, 0.1 * kSampleRate);
    EXPECT_NEAR(MeasureTone(output, 210).amplitude, 0.5, 0.02);
}

}  // namespace
