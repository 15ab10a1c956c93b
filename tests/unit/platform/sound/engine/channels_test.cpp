/*
 * Checks handles, error codes and callbacks of the sound layer through its BASS calls. The tests
 * open streams on a Script, let the fixture's Play turn the device clock, and compare return
 * values and errors with what came out. Play also waits for the update thread, so effects that run
 * while the buffer fills can be told from those that run at the device.
 */
#include <thread>

#include "platform/sound/engine/rig.h"

namespace sound::rig {
namespace {

using Channels = Rig;

TEST_F(Channels, AStaleHandleIsAnErrorOfTheCallingThreadOnly) {
    Script script{.samples = Noise(kStereo, 0.1)};
    SoundHandle source = 0;
    const SoundHandle stream = OpenTempo(script, 0, &source);
    float bitrate = 0;
    EXPECT_TRUE(BASS_ChannelGetAttribute(stream, BASS_ATTRIB_BITRATE, &bitrate));
    EXPECT_EQ(bitrate, 128);
    ASSERT_TRUE(BASS_StreamFree(stream));
    const SoundHandle next = Open(script);

    for (const SoundHandle stale : {stream, source}) {
        EXPECT_EQ(BASS_ChannelIsActive(stale), BASS_ACTIVE_STOPPED);
        // A successful call on another thread must not reset this thread's error, so the code read
        // next is still that of the stale handle.
        std::thread([=] { BASS_ChannelIsActive(next); }).join();
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }
    // The player forgets a stopped stream while the last error is that one.
    EXPECT_EQ(BASS_ChannelIsActive(next), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);

    ASSERT_TRUE(BASS_Free());
    EXPECT_FALSE(BASS_StreamFree(next));
    // Without a device only what decodes can be made.
    const SoundHandle decoding = Open(script, BASS_STREAM_DECODE);
    EXPECT_NE(decoding, 0u);
    EXPECT_EQ(Open(script), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_EQ(BASS_FX_TempoCreate(decoding, BASS_FX_FREESOURCE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    // The failed tempo creation did not take the source over in spite of BASS_FX_FREESOURCE, so it
    // can still be freed here.
    EXPECT_TRUE(BASS_StreamFree(decoding));
}

TEST_F(Channels, DspsRunByPriorityAndMayRemoveThemselves) {
    struct Step {
        std::string* order;
        char name;
        int priority;
    };
    const auto runOnce = [](SoundHandle dsp, SoundHandle channel, void*, std::uint32_t, void* user) {
        const Step& step = *static_cast<Step*>(user);
        *step.order += step.name;
        EXPECT_TRUE(BASS_ChannelRemoveDSP(channel, dsp));
    };
    Script script{.samples = Noise(kStereo, 1)};
    const SoundHandle stream = Open(script);
    std::string order;
    Step steps[] = {
        {&order, 'e', -2000000000}, {&order, 'b', 0}, {&order, 'd', -1000}, {&order, 'a', 5}, {&order, 'c', 0}};
    for (Step& step : steps) BASS_ChannelSetDSP(stream, runOnce, &step, step.priority);

    BASS_ChannelPlay(stream, false);
    // No tick passes in 0 seconds, but the buffer is filled. That runs a (5), b and c (both 0, in
    // the order they were set) and d (-1000), while e at -2000000000 waits until the device asks
    // for sound.
    Play(stream, 0);
    EXPECT_EQ(order, "abcd");
    EXPECT_GT(Peak(Play(stream, 0.1)), 0.4);
    EXPECT_EQ(order, "abcde");
}

TEST_F(Channels, ACallbackMayFreeItsOwnStream) {
    Script script{.samples = Noise(kStereo, 0.1)};
    const auto dsp = [](SoundHandle, SoundHandle channel, void*, std::uint32_t, void*) { BASS_StreamFree(channel); };
    const auto sync = [](SoundHandle, SoundHandle channel, void*) { BASS_StreamFree(channel); };
    const SoundHandle streams[] = {OpenTempo(script), OpenTempo(script), OpenTempo(script)};
    BASS_ChannelSetDSP(streams[0], dsp, nullptr, 0);
    BASS_ChannelSetDSP(streams[1], dsp, nullptr, -2000);
    BASS_ChannelSetSync(streams[2], BASS_SYNC_END, sync, nullptr);
    for (const SoundHandle stream : streams) {
        BASS_ChannelPlay(stream, false);
        // 0.15 s outlasts the 0.1 s of noise, so the end sync has fired as well, and the second
        // free finds no stream.
        Play(stream, 0.15);
        EXPECT_FALSE(BASS_StreamFree(stream));
    }
}

TEST_F(Channels, ADecodingChannelDeliversItsEndAndThenFails) {
    Script script{.samples = Noise(kStereo, 0.5)};
    const SoundHandle stream = Open(script, BASS_STREAM_DECODE);
    EXPECT_FALSE(BASS_ChannelPlay(stream, false));
    // Room for twice the sound: 0.5 s is 192000 bytes of floats and the request is for 384000, so
    // the first read comes back short.
    Samples all(script.samples.size() * 2);
    const auto read = [&] {
        return BASS_ChannelGetData(stream, all.data(), all.size() * sizeof(float) | BASS_DATA_FLOAT);
    };
    EXPECT_EQ(read(), BASS_ChannelGetLength(stream, BASS_POS_BYTE));
    EXPECT_EQ(read(), BASS_DATA_FAILED);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);

    ASSERT_TRUE(SeekTo(stream, 0.25));
    // 0.25 s is frame 12000, which is sample 24000 in stereo, or kRate / 2.
    EXPECT_EQ(Decode(stream), Samples(script.samples.begin() + kRate / 2, script.samples.end()));
    EXPECT_EQ(PositionOf(stream), 0.5);
}

}  // namespace
}  // namespace sound::rig
