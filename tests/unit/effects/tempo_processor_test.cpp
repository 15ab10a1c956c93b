/*
 * Plays scripted sound through the tempo processors and measures what comes out. A test hands
 * Start its samples, which become a decoding source that the processor wraps in an output stream,
 * and Hear then plays that output piece by piece. Positions count seconds of the source, while
 * Hear counts seconds of output, so at the fixture's double speed one second of source is heard in
 * half a second.
 */
#include "effects/tempo_processor.h"

#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "platform/sound/engine/rig.h"

namespace sound::rig {
namespace {

constexpr Format kMono{kRate, 1};

TEST(TempoProcessorFactory, TheAlgorithmChangesOnlyWithANewProcessor) {
    // An algorithm number out of range, here 5, yields algorithm 0.
    for (const auto& [asked, made] : {std::pair{2, 2}, {1, 1}, {5, 0}}) {
        SetTempoAlgorithm(asked);
        ReleaseTempoProcessor();
        EXPECT_EQ(GetTempoProcessor()->GetAlgorithm(), made);
        // Picks a number that differs from the one in use, so a processor that followed the
        // setting at once would be caught.
        SetTempoAlgorithm(made == 0 ? 1 : 0);
        EXPECT_EQ(GetTempoProcessor()->GetAlgorithm(), made);
    }
    ReleaseTempoProcessor();
}

Samples operator+(Samples first, const Samples& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Gives the seconds before the first sample beyond 0.25 in size, or the full length if the sound
// stays quieter than that.
double Onset(const Samples& mono) {
    const auto loud = std::ranges::find_if(mono, [](float sample) { return std::abs(sample) > 0.25f; });
    return static_cast<double>(loud - mono.begin()) / kRate;
}

// Starts at twice the speed.
class TempoProcessorTest : public Rig, public testing::WithParamInterface<int> {
protected:
    TempoProcessorTest() {
        g_speedyNonlinear = false;
        g_signalsmithPreset = g_signalsmithTonalityLimit = 0;
        processor_->SetTempo(100);
    }
    // The processor goes first because its output draws on the source. If the source is already
    // gone, freeing it again merely fails.
    ~TempoProcessorTest() override {
        processor_.reset();
        BASS_StreamFree(source_);
    }

    // The assertion leaves this helper but not the test that called it.
    void Start(Samples samples, Format format = kMono) {
        script_.format = format;
        script_.samples = std::move(samples);
        source_ = Open(script_, BASS_STREAM_DECODE);
        output_ = processor_->CreateStream(source_, kRate);
        ASSERT_TRUE(BASS_ChannelPlay(output_, false));
    }

    Samples Hear(double seconds) { return Play(output_, seconds); }

    Script script_;
    // Made before the constructor body runs and before a test sets its globals, so the tests need
    // those settings to be read later than creation.
    std::unique_ptr<TempoProcessor> processor_ = CreateTempoProcessor(GetParam());
    SoundHandle source_ = 0;
    SoundHandle output_ = 0;
    // Seconds of output. Splices move a sound a little, and the stretch kit begins at normal speed.
    static constexpr double kSlack = 0.05;
};

INSTANTIATE_TEST_SUITE_P(Algorithms, TempoProcessorTest, testing::Range(0, 3));

TEST_P(TempoProcessorTest, WithoutAStreamItAnswersZeroAndOnlySoundTouchFreesTheSource) {
    EXPECT_EQ(processor_->CreateStream(0, kRate), 0u);
    EXPECT_FALSE(processor_->HasStream());
    // Six channels of kRate frames last one second, so a length that counted samples instead of
    // frames would come out as 6.
    Start(Samples(6 * kRate), {kRate, 6});
    EXPECT_TRUE(processor_->HasStream());
    EXPECT_DOUBLE_EQ(processor_->GetLength(), 1);

    processor_->ReleaseStream();
    processor_->SetPosition(0.5);
    EXPECT_FALSE(processor_->HasStream());
    EXPECT_EQ(processor_->GetLength(), 0);
    EXPECT_EQ(processor_->GetPosition(), 0);
    EXPECT_FALSE(BASS_StreamFree(output_));
    EXPECT_EQ(BASS_StreamFree(source_), GetParam() != kSoundTouchAlgorithm);
}

TEST_P(TempoProcessorTest, ASeekIsHeardAtOnceAndLandsWhereItSays) {
    // Silence runs from 4 to 5 seconds. From 4.4 there is 0.6 left, or 0.3 of output, and 0.02 of
    // that is heard before the onset is measured, which leaves 0.28. Old tone still in a buffer
    // would bring the onset forward.
    Start(Tone(kMono, 240, 4) + Samples(kRate) + Tone(kMono, 480, 4));
    Hear(0.2);
    processor_->SetPosition(4.4);
    EXPECT_NEAR(processor_->GetPosition(), 4.4, 1e-4);
    Hear(0.02);
    EXPECT_NEAR(Onset(Hear(0.5)), 0.28, kSlack);

    // A seek during a pause must neither sound nor let the position drift, yet the tone has to
    // start promptly on resuming.
    BASS_ChannelPause(output_);
    processor_->SetPosition(1);
    EXPECT_EQ(Peak(Between(Hear(0.1), 0.02, 0.1)), 0);
    EXPECT_NEAR(processor_->GetPosition(), 1, 1e-4);
    BASS_ChannelPlay(output_, false);
    EXPECT_LT(Onset(Hear(0.1)), 0.02);
}

TEST_P(TempoProcessorTest, TheEndIsWholeAndAnEndedStreamPlaysAgain) {
    Start(Tone(kMono, 240, 1));
    // The second 0.0 makes no seek, so it tests that playing an ended stream starts it over. From
    // 0.6, the remaining 0.4 seconds should sound for 0.2.
    for (const double from : {0.0, 0.0, 0.6, 0.98, 1.0}) {
        SCOPED_TRACE(from);
        if (from > 0) processor_->SetPosition(from);
        BASS_ChannelPlay(output_, false);
        const double sounding = SoundingSeconds(Hear(0.8), 0.25f);
        EXPECT_NEAR(sounding, (1 - from) / 2, kSlack);
        EXPECT_GE(sounding, (1 - from) / 2 - 0.01);
        EXPECT_EQ(BASS_ChannelIsActive(output_), BASS_ACTIVE_STOPPED);
        EXPECT_NEAR(processor_->GetPosition(), 1, 1e-4);
    }
}

TEST_P(TempoProcessorTest, ThePositionIsWhatIsHeardAlsoWhileAnEarlierTempoIsStillBuffered) {
    g_speedyNonlinear = true;
    Start(Tone(kMono, 240, 1) + Samples(kRate) + Tone(kMono, 240, 1) + Samples(kRate));
    for (const auto& [edge, sounding, nextTempo] : {std::tuple{1, true, 50}, {2, false, -50}, {3, true, 0}}) {
        // Listens in steps of 10 ms until loudness changes at the edge. The bound of 500 steps
        // turns an edge that never comes into a failure instead of an endless loop.
        for (int steps = 0; (Peak(Hear(0.01)) > 0.25f) == sounding; ++steps) ASSERT_LT(steps, 500);
        EXPECT_NEAR(processor_->GetPosition(), edge, 2 * kSlack);
        processor_->SetTempo(nextTempo);
    }
}

TEST_P(TempoProcessorTest, SettingsThatAreNoNumbersAreIgnored) {
    // Had a value been taken, the four seconds would not last two, or the tone would leave 240 Hz.
    Start(Tone(kMono, 240, 4));
    processor_->SetTempo(NAN);
    processor_->SetPitch(INFINITY);
    processor_->SetRate(NAN);
    const Samples played = Hear(2.2);
    EXPECT_NEAR(SoundingSeconds(played), 2, 2 * kSlack);
    EXPECT_NEAR(FitTone(Between(played, 1.5, 1.8), 240).level, 0.5, 0.02);
}

// A parameterized test runs with the values given for its own class, so a separate class keeps
// these tests to one algorithm.
class SpeedyProcessorTest : public TempoProcessorTest {};
INSTANTIATE_TEST_SUITE_P(Speedy, SpeedyProcessorTest, testing::Values(kSpeedyAlgorithm));

TEST_P(SpeedyProcessorTest, TheNonlinearSettingHurriesThroughAPause) {
    g_speedyNonlinear = true;
    Start(Tone(kMono, 240, 1) + Samples(kRate) + Tone(kMono, 240, 1));
    Hear(0.6);
    // After 0.6 seconds at double speed the source stands at 1.2, and the 0.8 of silence left
    // would take 0.4 at a steady pace.
    EXPECT_LT(Onset(Hear(0.5)), 0.35);
}

class SignalsmithProcessorTest : public TempoProcessorTest {};
INSTANTIATE_TEST_SUITE_P(Signalsmith, SignalsmithProcessorTest, testing::Values(kSignalsmithAlgorithm));

// Twelve semitones would carry 6000 Hz to 12000. With the limit the tone is expected at 8000, and
// the seek comes after Start to show that it does not undo the limit.
TEST_P(SignalsmithProcessorTest, TheTonalityLimitHoldsAfterASeek) {
    g_signalsmithPreset = 1;
    g_signalsmithTonalityLimit = 2000;
    processor_->SetPitch(12);
    Start(Tone(kMono, 6000, 2));
    processor_->SetPosition(0.6);
    EXPECT_NEAR(FitTone(Between(Hear(0.4), 0.2, 0.4), 8000).level, 0.5, 0.02);
}

}  // namespace
}  // namespace sound::rig
