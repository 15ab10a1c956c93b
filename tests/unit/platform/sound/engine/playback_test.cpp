/*
 * Plays scripted streams on the test's own device and checks what is heard: exact samples, fades,
 * resampling, speaker mapping, stalls, titles and positions. Play renders in ticks of 10 ms and
 * collects the output in `heard`, which the tests measure with Peak, FitTone and Roughness.
 * Positions and syncs follow the listener and not the buffer, so many expected numbers subtract a
 * delay. That delay is the queued frames, the 5 ms of kDelayFrames and the last tick, whose sound
 * has only just been handed over.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/engine/rig.h"

namespace sound::rig {
namespace {

using Playback = Rig;

// A 200 Hz tone at half scale bends by 0.0003 per frame, and by 0.002 where a fade begins. A cut is a hundred times
// that.
constexpr float kSmooth = 0.005f;

TEST_F(Playback, PlaysEverySampleUntouchedAndEndsWhenTheLastIsHeard) {
    queued = kRate / 10;
    Script script{.samples = Noise(kStereo, 1)};
    const SoundHandle stream = OpenTempo(script);
    std::atomic<int> ends = 0;
    CountSync(stream, BASS_SYNC_END, ends);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);

    // The last sample is heard after 1 s of sound, 100 ms of queue, 5 ms of fade delay and one 10
    // ms tick, at 1.115 s. So 1.1 s is just too early for the end sync, and 1.13 s is enough.
    Play(stream, 1.1);
    EXPECT_EQ(wakes, 1);
    // The untouched samples start 240 frames late, which is 480 samples in stereo.
    EXPECT_TRUE(std::equal(script.samples.begin(), script.samples.end(), heard.begin() + 2 * kDelayFrames));
    EXPECT_EQ(ends, 0);
    Play(stream, 0.03);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(PositionOf(stream), 1);
    EXPECT_FALSE(busy);

    BASS_ChannelPlay(stream, false);
    EXPECT_GT(Peak(Play(stream, 0.5)), 0.4);
    // 0.5 s less 0.1 s of queue, 0.005 s of fade delay and the 0.01 s tick.
    EXPECT_NEAR(PositionOf(stream), 0.385, 0.001);
    ASSERT_TRUE(SeekTo(stream, 1));
    // Nothing is left to hear after a seek to the very end, so the second end comes within one
    // tick and does not wait for the 100 ms queue.
    Play(stream, 0.01);
    EXPECT_EQ(ends, 2);
}

TEST_F(Playback, PauseSeekVolumeAndFreeActAtOnceWithoutAClick) {
    Script script{.samples = Tone(kStereo, 203, 5)};
    const SoundHandle stream = Open(script);
    // Skips 16 ms, by which time any fade must be over. The span points into the temporary that
    // Play returns, which lives until Peak is done.
    const auto peakAfterFade = [&] { return Peak(Between(Play(stream, 0.13), 0.016, 0.13)); };
    BASS_ChannelPause(stream);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PAUSED);
    BASS_ChannelPlay(stream, false);
    Play(stream, 0.31);

    BASS_ChannelPause(stream);
    const double pausedAt = PositionOf(stream);
    EXPECT_EQ(peakAfterFade(), 0);
    EXPECT_EQ(PositionOf(stream), pausedAt);
    EXPECT_FALSE(busy);
    BASS_ChannelPlay(stream, false);
    // One wake for the first start and one for going on after the pause. The device was idle in
    // between, so without the second nothing would ask for sound again.
    EXPECT_EQ(wakes, 2);
    EXPECT_NEAR(peakAfterFade(), 0.5, 0.001);

    ASSERT_TRUE(SeekTo(stream, 3.0012));
    EXPECT_NEAR(PositionOf(stream), 3.0012, 1e-4);
    EXPECT_NEAR(peakAfterFade(), 0.5, 0.001);
    EXPECT_FALSE(SeekTo(stream, 5.1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);

    BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 0.25f);
    // A quarter of the tone's level of 0.5.
    EXPECT_NEAR(peakAfterFade(), 0.125, 0.001);
    BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 1);
    Play(stream, 0.05);
    BASS_StreamFree(stream);
    EXPECT_EQ(peakAfterFade(), 0);
    // Covers every transition above in one go: pause, resume, seek, both volume changes and the
    // free. Between clamps 9 s to the end of what was heard.
    EXPECT_LT(Roughness(Between(ChannelOf(heard, 2), 0.01, 9)), kSmooth);
}

TEST_F(Playback, AMutedStreamStaysSilentThroughStartAndTeardown) {
    Script script{.samples = Noise(kStereo, 1)};
    const SoundHandle byAttribute = Open(script);
    BASS_ChannelSetAttribute(byAttribute, BASS_ATTRIB_VOL, 0);
    const SoundHandle byDsp = Open(script);
    const auto mute = [](SoundHandle, SoundHandle, void* block, std::uint32_t bytes, void*) {
        memset(block, 0, bytes);
    };
    const SoundHandle dsp = BASS_ChannelSetDSP(byDsp, mute, nullptr, -2000000000);
    BASS_ChannelPlay(byAttribute, false);
    BASS_ChannelPlay(byDsp, false);
    Play(byDsp, 0.1);
    // Removing the effect and freeing at once must not let the fade-out sound without the mute.
    // The noise still in the buffer would then show up in `heard`.
    BASS_ChannelRemoveDSP(byDsp, dsp);
    BASS_StreamFree(byDsp);
    Play(byAttribute, 0.1);
    EXPECT_EQ(Peak(heard), 0);
}

TEST_F(Playback, ResamplesCleanlyAtAnyRate) {
    const struct {
        int source_rate;
        float factor;
        double hertz;
        double level;  // 0 where the device cannot carry the tone, which must then not fold back
    } cases[] = {
        {44100, 1, 1000, 0.5},     {44100, 1, 18000, 0.5}, {8000, 1, 3000, 0.5}, {352800, 4, 1000, 0.5},
        {44100, 0.25f, 4000, 0.5}, {44100, 4, 2500, 0.5},  {96000, 1, 30000, 0}, {44100, 4, 8000, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.source_rate << " Hz times " << row.factor << ", " << row.hertz);
        const Format format{row.source_rate, 1};
        // The source is made longer by the factor, so that each row sounds for 0.3 s on the
        // device.
        Script script{format, Tone(format, row.hertz, 0.3 * row.factor)};
        const SoundHandle stream = Open(script);
        ASSERT_TRUE(BASS_ChannelSetAttribute(stream, BASS_ATTRIB_FREQ, row.source_rate * row.factor));
        BASS_ChannelPlay(stream, false);
        const Samples played = Play(stream, 0.35);
        // The heard pitch is hertz times factor: 4000 Hz at 0.25 becomes 1000 Hz. 30000 Hz and
        // 8000 Hz times 4 lie above the device's 24000 Hz limit, so they are fitted at 20000 Hz
        // and must be silent. Had they folded back, to 18000 and 16000 Hz, `rest` would show it.
        const ToneFit fit = FitTone(Between(played, 0.05, 0.25), std::min(row.hertz * row.factor, 20000.0));
        EXPECT_NEAR(fit.level, row.level, 0.002);
        EXPECT_LT(fit.rest, 5e-5);
        if (row.level > 0) {
            // 0.3 s of tone and the 5 ms fade delay in front of it.
            EXPECT_NEAR(SoundingSeconds(played), 0.305, 0.001);
        }
        EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
        BASS_StreamFree(stream);
    }
}

TEST_F(Playback, PositionIsWhatIsHeardInSourceTimeWhileRateAndDeviceChange) {
    queued = kRate * 3 / 100;
    Script script{.samples = Tone(kStereo, 100, 12)};
    const SoundHandle stream = OpenTempo(script);
    BASS_ChannelSetAttribute(stream, BASS_ATTRIB_TEMPO, 50);
    BASS_ChannelPlay(stream, false);
    double expected = 0;
    for (const float factor : {1.0f, 2.0f, 0.25f, 4.0f, 1.0f}) {
        BASS_ChannelSetAttribute(stream, BASS_ATTRIB_FREQ, kRate * factor);
        Play(stream, 0.1);
        Play(stream, 0.4);
        // Half a second on the device covers 0.5 * 1.5 * factor seconds of the source, as tempo 50
        // means half as fast again. The delay of 0.045 s (30 ms queued, 5 ms fade, 10 ms tick)
        // scales alike. At factor 2 the sum is 2.25, and 2.115 is heard.
        expected += 0.5 * 1.5 * factor;
        EXPECT_NEAR(PositionOf(stream), expected - 0.045 * 1.5 * factor, 0.002) << factor;
    }
    EXPECT_LT(Roughness(Between(ChannelOf(heard, 2), 0.02, 9)), 0.03);

    // The device turns into one speaker at 16000 Hz in the middle of the stream. Left and right
    // carry the same tone, so their mix keeps the level of 0.5.
    device = {16000, 0x4};
    heard.clear();
    EXPECT_NEAR(Peak(Play(stream, 0.5)), 0.5, 0.02);
}

TEST_F(Playback, MapsAStreamsSpeakersToTheDevices) {
    const struct {
        Samples frame;
        Speakers device;
        Samples expected;
    } cases[] = {
        {{0.5f}, 0x3, {0.5f, 0.5f}},
        {{0.5f}, 0x3F, {0.5f, 0.5f, 0, 0, 0, 0}},
        {{0.2f, 0.4f}, 0x4, {0.3f}},
        {{0.2f, 0.4f}, 0x63F, {0.2f, 0.4f, 0, 0, 0, 0, 0, 0}},
        {{1, 1, 1, 1, 1, 1}, 0x3, {1, 1}},
        {{0, 0, 1, 0, 0, 0}, 0x3, {0.293f, 0.293f}},
        {{0, 0, 0, 0, 0, 0, 0, 1}, 0x3, {0, 0.227f}},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 0x60F, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
    };
    for (const auto& row : cases) {
        Script script{{kRate, static_cast<int>(row.frame.size())}};
        for (int i = 0; i < kRate / 10; ++i)
            script.samples.insert(script.samples.end(), row.frame.begin(), row.frame.end());
        device.speakers = row.device;
        heard.clear();
        const SoundHandle stream = Open(script);
        BASS_ChannelPlay(stream, false);
        Play(stream, 0.05);
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            // Compares the last frame heard, which is well past the fade-in.
            EXPECT_NEAR(heard[heard.size() - row.expected.size() + i], row.expected[i], 0.001) << &row - cases;
        }
        BASS_StreamFree(stream);
    }
}

TEST_F(Playback, AStarvedStreamStallsSoftlyAndGoesOn) {
    Script script{.samples = Tone(kStereo, 203, 2), .live = true, .arrived = kRate / 4};
    const SoundHandle stream = OpenTempo(script);
    EXPECT_EQ(BASS_ChannelGetLength(stream, BASS_POS_BYTE), BASS_POS_UNKNOWN);
    BASS_ChannelPlay(stream, false);
    Play(stream, 0.5);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STALLED);
    EXPECT_EQ(PositionOf(stream), 0.25);
    EXPECT_FALSE(busy);

    // Nobody calls play again: the layer has to notice the new data by itself and wake the device,
    // which is the second wake after the one from the start.
    script.arrived = SIZE_MAX;
    EXPECT_TRUE(Eventually([&] { return wakes == 2; }));
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    EXPECT_NEAR(Peak(Play(stream, 0.2)), 0.5, 0.001);
    EXPECT_LT(Roughness(Between(ChannelOf(heard, 2), 0.01, 9)), kSmooth);
}

TEST_F(Playback, TitlesChangeWhenTheyAreHeard) {
    Script script{.samples = Noise(kStereo, 2), .tags = {{BASS_TAG_META, "first"}}};
    script.tag_changes[kRate] = {{BASS_TAG_META, "second"}};
    SoundHandle source = 0;
    const SoundHandle stream = OpenTempo(script, 0, &source);
    std::atomic<int> titles = 0;
    std::atomic<int> firstOnly = 0;
    CountSync(source, BASS_SYNC_META, titles);
    CountSync(stream, BASS_SYNC_META | BASS_SYNC_ONETIME, firstOnly);
    BASS_ChannelPlay(stream, false);

    // The second title belongs to frame 48000, at 1 s. It may be buffered long before, but must
    // not count until it is heard at about 1.015 s. The one call so far is for the first title.
    Play(stream, 0.98);
    EXPECT_EQ(titles, 1);
    const char* first = BASS_ChannelGetTags(source, BASS_TAG_META);
    Play(stream, 0.08);
    EXPECT_EQ(titles, 2);
    // The pointer was fetched before the title changed, and its text must still be readable
    // afterwards.
    EXPECT_STREQ(first, "first");
    EXPECT_STREQ(BASS_ChannelGetTags(stream, BASS_TAG_META), "second");

    SeekTo(stream, 1.5);
    Play(stream, 0.1);
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(firstOnly, 1);

    std::atomic<int> downloads = 0;
    CountSync(source, BASS_SYNC_DOWNLOAD | BASS_SYNC_ONETIME, downloads);
    script.downloaded();
    // Set after the download has finished, this sync must be called all the same, which makes two.
    CountSync(source, BASS_SYNC_DOWNLOAD | BASS_SYNC_ONETIME, downloads);
    Play(stream, 0);
    EXPECT_EQ(downloads, 2);
}

TEST_F(Playback, AUserStreamEndsAndIsRevivedByASeekToZero) {
    std::atomic<int> blocksLeft = 8;
    const auto proc = [](SoundHandle, void* buffer, std::uint32_t bytes, void* user) {
        std::fill_n(static_cast<float*>(buffer), bytes / sizeof(float), 0.25f);
        // The eighth call brings the counter to 0 and ends the stream, but the block it returns
        // still counts as sound.
        return --*static_cast<std::atomic<int>*>(user) > 0 ? bytes : bytes | BASS_STREAMPROC_END;
    };
    const SoundHandle stream = BASS_StreamCreate(kRate, 1, BASS_SAMPLE_FLOAT, proc, &blocksLeft);
    BASS_ChannelPlay(stream, false);
    Play(stream, 0.1);
    EXPECT_EQ(blocksLeft, 0);
    // What is not yet heard: 0.2 s were delivered, and 0.1 s of play less 15 ms of delay makes
    // 0.085 s heard.
    EXPECT_NEAR(BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetData(stream, nullptr, BASS_DATA_AVAILABLE)), 0.115,
                1e-3);
    EXPECT_FALSE(SeekTo(stream, 0.05));

    // Has to come before the seek, as a call with the counter at 0 would end the stream again at
    // once.
    blocksLeft = 1000;
    ASSERT_TRUE(SeekTo(stream, 0));
    EXPECT_EQ(Play(stream, 0.5).back(), 0.25f);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    // The callback writes to blocksLeft, so the stream has to go before that variable does.
    BASS_StreamFree(stream);
}

TEST_F(Playback, GarbageNeverReachesTheDevice) {
    Script script{.samples = Tone(kStereo, 200, 0.5, 0.1f)};
    script.samples[1000] = NAN;
    script.samples[9001] = -INFINITY;
    const Samples noise = Noise(kStereo, 0.1);
    // Values up to 5e19 over 0.1 s of the source, starting at 0.25 s.
    std::ranges::transform(noise, script.samples.begin() + kRate / 2, [](float sample) { return sample * 1e20f; });
    const SoundHandle stream = OpenTempo(script);
    BASS_ChannelSetAttribute(stream, BASS_ATTRIB_TEMPO, 10);
    BASS_ChannelPlay(stream, false);
    Play(stream, 0.5);
    // Peak turns NaN into infinity, so this also fails if a single NaN gets through.
    EXPECT_NEAR(Peak(heard), 0.1, 0.02);

    BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 16);
    BASS_ChannelPlay(stream, true);
    // 0.1 times 16 would be 1.6, so the output must be held at exactly full scale.
    EXPECT_EQ(Peak(Play(stream, 0.1)), 1);
}

}  // namespace
}  // namespace sound::rig
