/*
 * Plays generated sound through a tempo stream of BASS and measures the length, pitch, smoothness
 * and level of what comes out. A Script holds the source samples; OpenTempo puts a decoding stream
 * over it, attributes are set, and Decode collects the result. Three of the tests do this through
 * Stretched, which opens and frees a stream for each call. The pass-through test keeps one stream
 * open, because it changes the attributes between reads.
 */
#include <cmath>

#include "platform/sound/engine/rig.h"

namespace sound::rig {
namespace {

using Tempo = Rig;
using Attributes = std::vector<std::pair<std::uint32_t, float>>;

constexpr Format kMono{kRate, 1};

// ASSERT_TRUE leaves only this function, so a refused attribute fails the test but the caller
// still goes on to decode.
void Set(SoundHandle stream, const Attributes& attributes) {
    for (const auto& [attribute, value] : attributes) ASSERT_TRUE(BASS_ChannelSetAttribute(stream, attribute, value));
}

Samples Stretched(Script& script, const Attributes& attributes) {
    const SoundHandle stream = OpenTempo(script, BASS_STREAM_DECODE);
    Set(stream, attributes);
    Samples samples = Decode(stream);
    // Once everything is read, the position must be exactly the reported length, whatever the
    // tempo.
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), BASS_ChannelGetLength(stream, BASS_POS_BYTE));
    BASS_StreamFree(stream);
    return samples;
}

TEST_F(Tempo, SetsLengthAndPitchApartAndKeepsTheTail) {
    const struct {
        Format format;
        float tempo;
        float pitch;
        float rate;
    } cases[] = {
        {kStereo, 50, 0, 1}, {kStereo, -75, 0, 1},  {kMono, 200, -12, 1},
        {kMono, 0, 12, 1},   {{8000, 6}, 25, 0, 2}, {{352800, 1}, 100, 0, 1},
    };
    for (const auto& [format, tempo, pitch, rate] : cases) {
        SCOPED_TRACE(testing::Message() << format.rate << " Hz, tempo " << tempo << ", pitch " << pitch);
        Script script{format, Tone(format, 500, 0.8, 0.2f)};
        // The last fifth is four times as loud as the rest, so the peak tells whether the end of
        // the source came through.
        const Samples loudTail = Tone(format, 500, 0.2, 0.8f);
        script.samples.insert(script.samples.end(), loudTail.begin(), loudTail.end());
        const Samples out = ChannelOf(Stretched(script, {{BASS_ATTRIB_TEMPO, tempo},
                                                         {BASS_ATTRIB_TEMPO_PITCH, pitch},
                                                         {BASS_ATTRIB_TEMPO_FREQ, format.rate * rate}}),
                                      format.channels);
        // The source lasts one second, so tempo -75 gives 1 / 0.25 = 4 s, and tempo 25 at twice
        // the rate gives 1 / 1.25 / 2 = 0.4 s. The pitch has no part in it.
        const double seconds = 1 / (1 + tempo / 100) / rate;
        EXPECT_NEAR(static_cast<double>(out.size()) / format.rate, seconds + 0.04, 0.0401);
        // A pitch of -12 halves the 500 Hz and a doubled rate doubles them, while tempo alone must
        // leave them as they are.
        EXPECT_NEAR(
            FitTone(Between(out, 0.02, 0.12, format.rate), 500 * std::exp2(pitch / 12) * rate, format.rate).level, 0.2,
            0.01);
        EXPECT_GT(Peak(out), 0.75);
    }
}

TEST_F(Tempo, LeavesAndReentersPassThroughWithoutAClickOrAJump) {
    // Its level tells the time: 0.05 more each second.
    Script script{kMono, Tone(kMono, 190, 12, 1)};
    for (std::size_t i = 0; i < script.samples.size(); ++i) script.samples[i] *= 0.05f * i / kRate;
    const SoundHandle stream = OpenTempo(script, BASS_STREAM_DECODE);
    Set(stream, {{BASS_ATTRIB_TEMPO_OPTION_PREVENT_CLICK, 1}});
    Samples out = Decode(stream, 4);

    const std::pair<float, float> steps[] = {{5, 0}, {0, 0}, {0, 1}, {0, -1}, {0, 0}, {100, 0}, {-50, 0}, {0, 0}};
    for (const auto& [tempo, pitch] : steps) {
        Set(stream, {{BASS_ATTRIB_TEMPO, tempo}, {BASS_ATTRIB_TEMPO_PITCH, pitch}});
        const double before = PositionOf(stream);
        const Samples part = Decode(stream, 0.613);
        EXPECT_NEAR(PositionOf(stream) - before, 0.613 * (1 + tempo / 100), 0.13) << tempo << ", " << pitch;
        // A peak of 0.3 in the last 400 samples means second 6 of the source.
        EXPECT_NEAR(Peak(std::span(part).last(400)) / 0.05, PositionOf(stream), 0.1) << tempo << ", " << pitch;
        out.insert(out.end(), part.begin(), part.end());
    }
    // The parts are joined in order, so a click at a change of tempo or pitch shows up here.
    EXPECT_LT(Roughness(out), 0.002);

    // The last step is back at 0 and 0, where the rest must equal the source sample for sample.
    // About 9.2 of the 12 seconds are used up by then, so there is a rest to compare.
    const auto from = script.samples.begin() + std::lround(PositionOf(stream) * kRate);
    EXPECT_EQ(Decode(stream), Samples(from, script.samples.end()));
}

TEST_F(Tempo, EveryOptionChangesTheSound) {
    Script script{kMono, Noise(kMono, 0.5)};
    // The pitch of 3 keeps the stretcher at work; an unchanged source would pass through and leave
    // the options nothing to alter.
    const Samples plain = Stretched(script, {{BASS_ATTRIB_TEMPO_PITCH, 3}});
    const Attributes options = {
        {BASS_ATTRIB_TEMPO_OPTION_USE_AA_FILTER, 0},  {BASS_ATTRIB_TEMPO_OPTION_AA_FILTER_LENGTH, 100},
        {BASS_ATTRIB_TEMPO_OPTION_USE_QUICKALGO, 1},  {BASS_ATTRIB_TEMPO_OPTION_SEQUENCE_MS, 40},
        {BASS_ATTRIB_TEMPO_OPTION_SEEKWINDOW_MS, 10}, {BASS_ATTRIB_TEMPO_OPTION_OVERLAP_MS, 20},
    };
    for (const auto& option : options) {
        EXPECT_FALSE(Stretched(script, {{BASS_ATTRIB_TEMPO_PITCH, 3}, option}) == plain) << option.first;
    }
}

TEST_F(Tempo, SurvivesTheCornersOfItsOptions) {
    for (const Format format : {Format{4000, 1}, Format{22050, 2}}) {
        Script script{format, Noise(format, 0.2)};
        for (int corner = 0; corner < 64; ++corner) {
            // Each bit of the corner picks the low or high end of one option. Corner 5 has bits 0
            // and 2 set: tempo 200 and the quick algorithm, with the rest low.
            const auto pick = [&](int bit, float low, float high) { return corner >> bit & 1 ? high : low; };
            const Samples out = Stretched(script, {{BASS_ATTRIB_TEMPO, pick(0, -75, 200)},
                                                   {BASS_ATTRIB_TEMPO_PITCH, pick(1, -12, 12)},
                                                   {BASS_ATTRIB_TEMPO_OPTION_USE_QUICKALGO, pick(2, 0, 1)},
                                                   {BASS_ATTRIB_TEMPO_OPTION_SEQUENCE_MS, pick(3, 1, 200)},
                                                   {BASS_ATTRIB_TEMPO_OPTION_SEEKWINDOW_MS, pick(4, 1, 100)},
                                                   {BASS_ATTRIB_TEMPO_OPTION_OVERLAP_MS, pick(5, 0, 50)}});
            // Accepts peaks from 0.1 to 1, so near silence fails as well as overshoot.
            EXPECT_NEAR(Peak(out), 0.55, 0.45) << format.rate << " Hz, corner " << corner;
        }
    }
}

}  // namespace
}  // namespace sound::rig
