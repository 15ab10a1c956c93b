/*
 * Plays short MIDI tracks through tiny fonts made on the spot and measures the sound that comes
 * out. A case pairs a track and a font with the pitch or level expected at one moment; ExpectCents
 * compares with the 441 Hz tone of key 69, ExpectDecibels with the same key struck on the plain
 * font. The later tests render with Open and Heard directly, since they need a voice limit, a
 * seek, the interpolation mode or a look at the whole waveform.
 */
#include <gtest/gtest.h>

#include "platform/sound/midi/playing.h"

namespace sound::midi {
namespace {

// Timecents are 1200 times the base 2 logarithm of the seconds, so 0 is one second, -1200 half a
// second and 2400 four seconds.
constexpr int kOneSecond = 0, kHalfSecond = -1200;  // timecents
// SoundFont modulator sources. Bit 0x80 selects a MIDI controller, here number 2; 0x502 is the key
// velocity, falling and concave, as in the default modulator from velocity to attenuation.
constexpr std::uint16_t kFromBreath = 0x82, kFromVelocity = 0x502;

Message Control(int number, int value, int tick = 0) { return {tick, {0xB0, number, value}}; }
Message KeyOff(int tick) { return {tick, {0x80, 69, 0}}; }
Message Exclusive(std::vector<int> bytes, int tick = 0) {
    // The length counts the closing 0xF7 too, hence the 1: {0x7E, 0x7F, 9, 1} becomes F0 05 7E 7F
    // 09 01 F7.
    bytes.insert(bytes.begin(), {0xF0, static_cast<int>(bytes.size()) + 1});
    bytes.push_back(0xF7);
    return {tick, bytes};
}

double Cents(const Heard& heard, int from) { return 1200 * std::log2(heard.Hertz(from) / 441); }

struct Case {
    const char* name;
    Track track;
    double expected;
    TestFont font = FontOf();
    int at = 500;  // milliseconds
};

void ExpectCents(const std::vector<Case>& cases) {
    for (const Case& test : cases) {
        EXPECT_NEAR(Cents(Heard(test.font, test.track), test.at), test.expected, 1) << test.name;
    }
}

// Against the plain note.
void ExpectDecibels(const std::vector<Case>& cases) {
    const double plain = Heard(FontOf(), {kStrike}).Decibels(500);
    // Without this check a silent reference would make the differences below meaningless.
    ASSERT_GT(plain, -25);
    for (const Case& test : cases) {
        const double decibels = Heard(test.font, test.track).Decibels(test.at) - plain;
        // Levels below kSilence are raised to it, so a case that expects silence passes however
        // quiet the output is.
        EXPECT_NEAR(std::max(decibels, kSilence), test.expected, 0.5) << test.name;
    }
}

TestFont With(Amounts amounts, std::vector<Modulator> modulators = {}) {
    return FontOf({SampleZone(std::move(amounts), std::move(modulators))});
}

TEST(Synthesizer, PitchFollowsKeyWheelAndTuning) {
    const Message lowestBend = {100, {0xE0, 0, 0}};
    const Message registered = Control(101, 0);
    // The bend range is 12 semitones plus 50 cents. Controller 99 selects an unregistered
    // parameter, so the data after it must leave the range at 2 semitones. Tuning data is centred
    // on 64: fine (96 - 64) / 64 of 100 cents is 50, coarse 67 - 64 is 3 semitones, together 350.
    // In the font, 12 keys above the root at 50 cents each make 600, plus 200, minus 30. The
    // envelope sustains at half of its 600 cents.
    ExpectCents({
        {"root key", {kStrike}, 0},
        {"another key", {{0, {0x90, 76, 127}}}, 700},
        {"wheel", {kStrike, lowestBend}, -200},
        {"bend range", {registered, Control(100, 0), Control(6, 12), Control(38, 50), kStrike, lowestBend}, -1250},
        {"unregistered data", {registered, Control(100, 0), Control(99, 1), Control(6, 12), kStrike, lowestBend}, -200},
        {"fine and coarse tuning",
         {registered, Control(100, 1), Control(6, 96), Control(100, 2), Control(6, 67), kStrike},
         350},
        {"controllers reset", {kStrike, lowestBend, Control(121, 0, 200)}, 0},
        {"font's tuning",
         {kStrike},
         770,
         With({{kRootKey, 57}, {kScaleTuning, 50}, {kCoarseTune, 2}, {kFineTune, -30}})},
        {"envelope", {kStrike}, 300, With({{kModEnvelopeToPitch, 600}, {kModEnvelope + int{kSustain}, 500}})},
    });
}

TEST(Synthesizer, ZonesAndModulatorsCombine) {
    const auto range = [](int low, int high) { return high << 8 | low; };
    // A first zone without a sample is global: its values hold where a later zone sets none of its
    // own. So the soft note gets 10 cents, while the loud one gets its zone's 30, not 40.
    const TestFont split =
        FontOf({{{{kFineTune, 10}}},
                SampleZone({{kKeyRange, range(0, 68)}, {kFineTune, 20}}),
                SampleZone({{kKeyRange, range(69, 127)}, {kVelocityRange, range(0, 99)}}),
                SampleZone({{kKeyRange, range(69, 127)}, {kVelocityRange, range(100, 127)}, {kFineTune, 30}})});
    TestFont layered = FontOf(
        {{{}, {{kFromBreath, kFineTune, 1000}}}, SampleZone({{kCoarseTune, 1}}, {{kFromBreath, kFineTune, 40}})});
    // Preset values add to the instrument's: 1 + 2 semitones, and 40 + 5 cents from the breath
    // controller, since the zone's modulator replaces the global 1000. At 127 of 128 that is about
    // 345. A root key has no effect in a preset.
    layered.presets[0].preset_zone = {{{kCoarseTune, 2}, {kRootKey, 10}}, {{kFromBreath, kFineTune, 5}}};
    ExpectCents({
        {"lower keys", {{0, {0x90, 68, 127}}}, -80, split},
        {"soft, tuned by the global zone", {{0, {0x90, 69, 99}}}, 10, split},
        {"loud", {kStrike}, 30, split},
        {"a preset adds, a zone overrides", {kStrike, Control(2, 127, 100)}, 345, layered},
    });
}

TEST(Synthesizer, FindsTheClosestPreset) {
    const auto preset = [](int bank, int program, int semitones) {
        return TestPreset{bank, program, {SampleZone({{kCoarseTune, semitones}})}};
    };
    // Each preset is tuned a different number of semitones up, so the measured cents tell which
    // one was chosen: 300 is drum kit 0, and 400 is kit 8, which stands in for the missing kit 9.
    const TestFont font{{preset(0, 0, 0), preset(0, 5, 1), preset(8, 5, 2), preset(128, 0, 3), preset(128, 8, 4)}};
    const Message five = {0, {0xC0, 5}}, drum = {0, {0x99, 69, 127}};
    const Message xgOn = Exclusive({0x43, 0x10, 0x4C, 0, 0, 0x7E, 0});
    // Exclusive messages change how the bank numbers are read or turn a channel into drums. The
    // last data byte of the GS one is its checksum: 0x40 + 0x11 + 0x15 + 1 is 103, and 128 - 103
    // is 0x19. After the port event the note belongs to another set of channels, which has not
    // seen program 5.
    ExpectCents({
        {"program", {five, kStrike}, 100, font},
        {"bank", {Control(0, 8), five, kStrike}, 200, font},
        {"a bank waits for its program", {five, Control(0, 8), kStrike}, 100, font},
        {"missing bank", {Control(0, 9), five, kStrike}, 100, font},
        {"missing program", {{0, {0xC0, 6}}, kStrike}, 0, font},
        {"drums", {drum}, 300, font},
        {"missing kit", {{0, {0xC9, 9}}, drum}, 400, font},
        {"XG variation", {xgOn, Control(32, 8), five, kStrike}, 200, font},
        {"XG drums", {xgOn, Control(0, 127), five, kStrike}, 300, font},
        {"GS drums", {Exclusive({0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 1, 0x19}), kStrike}, 300, font},
        {"reset", {five, Exclusive({0x7E, 0x7F, 9, 1}), kStrike}, 0, font},
        {"second port", {five, {0, {0xFF, 0x21, 1, 1}}, kStrike}, 0, font},
    });
    ExpectDecibels({{"no kit at all", {drum}, kSilence}});
}

TEST(Synthesizer, LoudnessFollowsControllersAndFont) {
    // Velocity, volume and expression follow 40 log10(value / 127), so 64 gives -11.9 dB. Volume
    // starts at 100, so 50 costs 12 dB, and expression another 11.9. Pan 127 is 63/64 of the way
    // to the right, which leaves a trace on the left. Attenuation counts at 0.4 of its 20 dB. A
    // cutoff of 4500 cents is 110 Hz, two octaves below the tone, at 12 dB an octave; 6904 cents
    // is the tone itself.
    ExpectDecibels({
        {"velocity", {{0, {0x90, 69, 64}}}, -11.9},
        {"volume and expression", {kStrike, Control(7, 50, 100), Control(11, 64, 100)}, -23.9},
        {"left", {Control(10, 0), kStrike}, 3},
        {"right", {Control(10, 127), kStrike}, -35.2},
        {"master volume", {kStrike, Exclusive({0x7F, 0x7F, 4, 1, 0, 64}, 100)}, -11.9},
        {"attenuation", {kStrike}, -8, With({{kAttenuation, 200}})},
        {"velocity switched off", {{0, {0x90, 69, 20}}}, 0, With({}, {{kFromVelocity, kAttenuation, 0}})},
        {"two octaves over the cutoff", {kStrike}, -24.1, With({{kFilterCutoff, 4500}})},
        {"resonance", {kStrike}, 7, With({{kFilterCutoff, 6904}, {kFilterResonance, 200}})},
        {"filter opened by the envelope", {kStrike}, 0, With({{kFilterCutoff, 4500}, {kModEnvelopeToCutoff, 9000}})},
    });
}

TEST(Synthesizer, VolumeEnvelopeRunsThroughItsStages) {
    const auto stage = [](EnvelopeGenerator which, int value) { return Amount{kVolumeEnvelope + int{which}, value}; };
    // Attack runs from 500 to 1500 ms and hold to 2000. Decay and release times are those for a
    // fall of 100 dB, so 2400 means 25 dB a second: the sustain level, 20 dB down, is reached
    // after 800 ms, not after four seconds.
    const TestFont font = With({stage(kDelay, kHalfSecond), stage(kAttack, kOneSecond), stage(kHold, kHalfSecond),
                                stage(kDecay, 2400), stage(kSustain, 200), stage(kRelease, 2400)});
    const Track track = {kStrike, KeyOff(3500), KeyOff(5000)};
    // The values fit the level 25 ms after the given time: at 1000 ms the linear attack is half
    // done, which is -6 dB, and at 4500 ms the release has taken 25 dB off the sustained -20.
    ExpectDecibels({
        {"delay", track, kSilence, font, 400},
        {"attack", track, -6, font, 975},
        {"hold", track, 0, font, 1900},
        {"decay", track, -10, font, 2375},
        {"sustain", track, -20, font, 3400},
        {"release", track, -45, font, 4475},
    });
}

TEST(Synthesizer, LfosStartAfterTheirDelay) {
    // In cents relative to 8.176 Hz.
    constexpr int kOneHertz = -3638;
    const Amounts vibrato = {{kVibratoDelay, kHalfSecond}, {kVibratoFrequency, kOneHertz}};
    const Track wheel = {Control(1, 127), kStrike};
    ExpectCents({
        {"delay", wheel, 0, With(vibrato), 400},
        {"crest", wheel, 47.5, With(vibrato), 725},
        {"trough", wheel, -47.5, With(vibrato), 1225},
    });
    // No delay is set here, so 725 ms lies near the LFO's trough, where the vibrato above, half a
    // second late, has its crest.
    ExpectDecibels({{"tremolo", {kStrike}, -9.5, With({{kModLfoFrequency, kOneHertz}, {kModLfoToVolume, 100}}), 725}});
}

TEST(Synthesizer, NotesEndWhenTheyShould) {
    // About 100 seconds for 100 dB, so silence in a case with this release comes from a cut, not
    // from the release running out.
    const Amount slowRelease = {kVolumeEnvelope + int{kRelease}, 8000};
    const Message pedal = Control(64, 127), otherKey = {100, {0x90, 70, 1}};
    // A note struck again replaces the first, else the level would rise. The exclusive class
    // leaves just the other key at velocity 1, 40 log10(1 / 127) = -84.2 dB, while two layers of
    // one strike both sound and double the amplitude.
    ExpectDecibels({
        {"key let go", {kStrike, KeyOff(100)}, kSilence},
        {"sustained", {pedal, kStrike, KeyOff(100), Control(123, 0, 200)}, 0},
        {"pedal lifted", {pedal, kStrike, KeyOff(100), Control(64, 0, 200)}, kSilence},
        {"sostenuto", {kStrike, Control(66, 127, 50), KeyOff(100)}, 0},
        {"sostenuto too early", {Control(66, 127), kStrike, KeyOff(100)}, kSilence},
        {"struck again", {kStrike, {200, kStrike.bytes}}, 0},
        {"all notes off", {kStrike, Control(123, 0, 100)}, kSilence},
        {"all sound off", {pedal, kStrike, Control(120, 0, 100)}, kSilence, With({slowRelease})},
        {"no loop", {kStrike}, kSilence, With({{kSampleMode, 0}}), 210},
        {"loop until release", {kStrike, KeyOff(500)}, 0, With({{kSampleMode, 3}, slowRelease}), 600},
        {"and then to the end", {kStrike, KeyOff(500)}, kSilence, With({{kSampleMode, 3}, slowRelease}), 710},
        {"no length", {kStrike, KeyOff(0)}, 0, With({slowRelease}), 50},
        {"exclusive class", {kStrike, otherKey}, -84.2, With({{kExclusiveClass, 1}, slowRelease})},
        {"spares its own layers", {kStrike}, 6, FontOf({2, SampleZone({{kExclusiveClass, 1}})})},
    });
}

TEST(Synthesizer, VoiceLimitTakesTheVoiceMissedLeast) {
    // 220.5, 441, 882 and 1764 Hz. The second is released, and the fourth takes its place.
    const Track track = {{0, {0x90, 57, 100}}, kStrike, {0, {0x90, 81, 100}}, KeyOff(100), {200, {0x90, 93, 100}}};
    const TestFont font = With({{kVolumeEnvelope + int{kRelease}, 8000}});
    const Heard limited(*Open(font, track, 3));
    for (const double hertz : {220.5, 882.0, 1764.0}) EXPECT_GT(limited.Amplitude(hertz, 300), 0.05) << hertz;
    EXPECT_LT(limited.Amplitude(441, 300), 0.001);
    // With room for a fourth voice the released note still sounds, so above it was the limit that
    // ended it.
    EXPECT_GT(Heard(*Open(font, track, 4)).Amplitude(441, 300), 0.05);
}

TEST(Synthesizer, NothingClicks) {
    // The tone's own steps are tiny, so a cut anywhere but at a zero crossing stands out.
    const std::vector<int> low = {0x90, 33, 127};
    const Heard plain(FontOf(), {{0, low}});
    // Key 33 sounds at about 55 Hz, 18.1 ms a period, so 104 and 204 ms come roughly 5.73 and
    // 11.25 periods in, far from a zero crossing. With one voice allowed, key 34 has to push out
    // key 33.
    const Track track = {{0, low},
                         Control(7, 0, 104),
                         Control(7, 100, 204),
                         {304, {0x90, 34, 127}},
                         Control(120, 0, 404),
                         {500, low},
                         {604, {0x80, 33, 0}},
                         {700, low}};
    const std::unique_ptr<MidiSource> source = Open(FontOf(), track, 1);
    EXPECT_LT(Heard(*source).LargestStep(), plain.Peak() / 40);
    // Lands inside the last note, so playing must also resume without a step.
    source->Seek(804 * kOutputRate / 1000);
    EXPECT_LT(Heard(*source).LargestStep(), plain.Peak() / 40);
}

TEST(Synthesizer, LoudChordIsTurnedDownUndistorted) {
    // {32, zone} makes 32 copies of the zone, far more than full scale when summed.
    const Heard heard(FontOf({32, SampleZone()}), {kStrike});
    EXPECT_LE(heard.Peak(), 1);
    EXPECT_GT(heard.Amplitude(441, 500), 0.9);
    // Clipping a sine evenly on both sides would show up first at three times its frequency.
    EXPECT_LT(heard.Amplitude(3 * 441, 500), 0.001);
}

TEST(Synthesizer, SincInterpolationRemovesTheImageOfAHighTone) {
    // Four samples per period, a quarter of the sample rate.
    TestFont font = FontOf();
    font.sample_data = TestFont::Sine(4);
    // Two octaves down, 11025 Hz and its image at 33075 Hz come to these.
    const auto imageShare = [&](bool sinc) {
        const Heard heard(*Open(font, {{0, {0x90, 45, 127}}}, 128, sinc));
        return heard.Amplitude(8268.75, 500) / heard.Amplitude(2756.25, 500);
    };
    EXPECT_GT(imageShare(false), 0.01);
    EXPECT_LT(imageShare(true), 0.0005);
}

}  // namespace
}  // namespace sound::midi
