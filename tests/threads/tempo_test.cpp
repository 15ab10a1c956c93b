/*
 * Steers and releases tempo streams on one thread while another keeps them playing, so that a
 * deadlock shows as a test that never ends. Each round wraps a fresh source in a processor, waits
 * until it has sounded and makes twenty random calls. Then it twice holds up a callback that wants
 * the processor's mutex, first against SetPosition and then against ReleaseStream.
 */
#include <random>
#include <thread>

#include "effects/tempo_processor.h"
#include "platform/sound/engine/rig.h"

namespace sound::rig {
namespace {

// Does all that the UI thread can, while the stream's callback is kept busy.
void Meddle(TempoProcessor& processor, SoundHandle output, std::minstd_rand& random) {
    const auto pick = [&](int choices) { return static_cast<int>(random() % choices); };
    // Tempo runs from -50 to 150 in steps of 50, pitch is 0, 5 or 10, and position goes from 0 to
    // 0.3, the length that the test gives its noise.
    const std::function<void()> calls[] = {
        [&] { processor.SetTempo(pick(5) * 50 - 50); },
        [&] { processor.SetPitch(pick(3) * 5); },
        [&] { processor.SetPosition(pick(4) * 0.1); },
        [&] { EXPECT_LE(processor.GetPosition(), processor.GetLength()); },
        [&] { BASS_ChannelPlay(output, false); },
    };
    for (int step = 0; step < 20; ++step) {
        calls[pick(std::size(calls))]();
        std::this_thread::sleep_for(std::chrono::milliseconds(pick(6)));
    }
}

// Stands for a callback that is about to take the processor's mutex just when the UI thread starts to wait for it.
struct Straggler {
    // Returns while the stream's thread is on its way to the mutex.
    void Await(SoundHandle output) {
        // Cleared before the DSP is set: a true left from the first Await would end the second one
        // at once.
        arrived = false;
        processor.SetPosition(0);
        BASS_ChannelSetDSP(output, Run, this, 0);
        EXPECT_TRUE(Eventually([&] {
            BASS_ChannelPlay(output, false);
            return arrived.load();
        }));
    }

    static void Run(SoundHandle dsp, SoundHandle output, void*, std::uint32_t, void* user) {
        Straggler& self = *static_cast<Straggler*>(user);
        // Raised before the sleep, so that the caller has about 100 ms to get into its own call
        // before GetTempo asks for the mutex.
        self.arrived = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        self.processor.GetTempo();
        BASS_ChannelRemoveDSP(output, dsp);
    }

    TempoProcessor& processor;
    std::atomic<bool> arrived = false;
};

TEST_F(Rig, TheKitsStreamsCanBeSteeredAndReleasedInTheMiddleOfACallback) {
    std::atomic<bool> sounded = false;
    // Its destructor asks for a stop and joins, even when a failed ASSERT leaves the test early.
    const std::jthread playing([&](std::stop_token token) {
        for (; !token.stop_requested(); heard.clear()) {
            if (Peak(Play(0, 0.05)) > 0) sounded = true;
        }
    });

    std::minstd_rand random;
    Script script{.samples = Noise(kStereo, 0.3)};
    for (const int algorithm : {kSpeedyAlgorithm, kSignalsmithAlgorithm}) {
        for (int round = 0; round < 3; ++round) {
            const SoundHandle source = Open(script, BASS_STREAM_DECODE);
            const auto processor = CreateTempoProcessor(algorithm);
            const SoundHandle output = processor->CreateStream(source, kRate);
            sounded = false;
            ASSERT_TRUE(BASS_ChannelPlay(output, false));
            EXPECT_TRUE(Eventually([&] { return sounded.load(); }));
            Meddle(*processor, output, random);

            Straggler straggler{*processor};
            straggler.Await(output);
            processor->SetPosition(0);
            straggler.Await(output);
            processor->ReleaseStream();
            EXPECT_TRUE(BASS_StreamFree(source));
        }
    }
}

}  // namespace
}  // namespace sound::rig
