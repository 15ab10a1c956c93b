/*
 * Loads the sound engine from several threads, and then lets a recording run out of file space. In
 * the first test an output renders on its own thread while three meddlers open, steer, free and
 * hook into the streams in two shared slots; global counters show at the end that DSP and sync
 * callbacks did run. The second test caps the size of the files that the process may write, and
 * checks that the encoder reports one end while the stream plays on.
 */
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/sound/effect_parameters.h"
#include "platform/sound/engine/rig.h"
#include "platform/sound/output/mixer.h"
#include "platform/sound/threads/immortal.h"

namespace sound::rig {
namespace {

// Plays ten times faster than a real device, and changes its format now and then.
class HastyOutput : public Output {
public:
    ~HastyOutput() override {
        // Set before the join, which would otherwise wait for a loop that never ends.
        closing_ = true;
        thread_.join();
    }
    void Wake() override {}

private:
    void Run() {
        constexpr std::size_t kFrames = 480;
        // Sized for the most channels, so that one block serves both formats.
        Samples block(kFrames * kMaxChannels);
        for (int tick = 0; !closing_; ++tick) {
            // The division drops the remainder: ticks 0 to 99 take the 44100 format, 100 to 199
            // the kRate one, and so on in turn.
            const DeviceFormat format = tick / 100 % 2 ? DeviceFormat{kRate, 0x3} : DeviceFormat{44100, 0x3F};
            Immortal<Mixer>().Render({format, block.data(), kFrames, kFrames});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> closing_ = false;
    // Declared after closing_, since members are initialised in that order and Run reads the flag
    // as soon as the thread starts.
    std::thread thread_{&HastyOutput::Run, this};
};

// The user data of a callback. It is freed as soon as the callback has been removed, so a late call is reported.
struct Witness {
    int calls = 0;
};

std::atomic<int> g_dspCalls = 0;
std::atomic<int> g_syncCalls = 0;

void WitnessDsp(SoundHandle, SoundHandle channel, void*, std::uint32_t, void* user) {
    BASS_CHANNELINFO info;
    BASS_ChannelGetInfo(channel, &info);
    // This write touches the witness itself, so a call after its release is a use of freed memory
    // that a memory checker can catch.
    ++static_cast<Witness*>(user)->calls;
    ++g_dspCalls;
}

void RemoveOwnDsp(SoundHandle dsp, SoundHandle channel, void*, std::uint32_t, void*) {
    BASS_ChannelRemoveDSP(channel, dsp);
}

// Serves the end and the tag syncs alike, and so calls back into the library from inside its own
// callbacks. A stream that reaches its end is started again from here.
void PlayAgain(SoundHandle, SoundHandle channel, void*) {
    BASS_ChannelGetTags(channel, BASS_TAG_META);
    BASS_ChannelPlay(channel, false);
    ++g_syncCalls;
}

std::uint32_t Silence(SoundHandle, void* buffer, std::uint32_t bytes, void*) {
    std::fill_n(static_cast<char*>(buffer), bytes, 0);
    return bytes;
}

// One of several threads that make every kind of call on the same few streams.
class Meddler {
public:
    using Slots = std::array<std::atomic<SoundHandle>, 2>;

    // The seed starts at 1 because minstd_rand turns a seed of 0 into 1, which would give the
    // first two meddlers the same sequence.
    Meddler(int number, Slots& slots) : number_(number), random_(number + 1), slots_(slots) {
        script_.tag_changes[kRate / 20] = {{BASS_TAG_META, "title"}};
    }

    void Run() {
        for (int step = 0; step < 1500; ++step) {
            std::atomic<SoundHandle>& slot = slots_[Pick(slots_.size())];
            // The exchange hands each old handle to one thread alone, so no two meddlers free the
            // same stream from a slot. If two find the slot empty, the second swap gets the first
            // one's new stream and frees it.
            if (slot == 0 || Pick(100) == 0) BASS_StreamFree(slot.exchange(NewStream()));
            if (Pick(3) == 0) {
                // The slot is read once for the call, so Attach keeps working on this handle even
                // after another meddler has swapped and freed it.
                Attach(slot, step);
            } else {
                Steer(slot);
            }
        }
    }

private:
    int Pick(std::size_t choices) { return static_cast<int>(random_() % choices); }
    void Linger() { std::this_thread::sleep_for(std::chrono::milliseconds(Pick(8))); }

    SoundHandle NewStream() {
        // Three in four are tempo streams; the others are mono at 22050 Hz, and their callback
        // fills whatever it is asked for.
        const SoundHandle stream = Pick(4) ? OpenTempo(script_) : BASS_StreamCreate(22050, 1, 0, Silence, nullptr);
        BASS_ChannelSetSync(stream, BASS_SYNC_END, PlayAgain, nullptr);
        BASS_ChannelSetSync(stream, BASS_SYNC_META, PlayAgain, nullptr);
        return stream;
    }

    void Steer(SoundHandle stream) {
        // Only the picked call runs, and its result is not checked, since the stream may be freed
        // at any moment. The frequency goes from a quarter of kRate to four times kRate: Pick(16)
        // of 0 gives 1/4, and 15 gives 16/4.
        const std::function<void()> calls[] = {
            [&] { BASS_ChannelPlay(stream, false); },
            [&] { BASS_ChannelPlay(stream, Pick(4) == 0); },
            [&] { Pick(2) ? BASS_ChannelPause(stream) : BASS_ChannelStop(stream); },
            [&] { SeekTo(stream, Pick(3) / 10.0); },
            [&] { BASS_ChannelSetAttribute(stream, BASS_ATTRIB_FREQ, kRate * (1 + Pick(16)) / 4.0f); },
            [&] { BASS_ChannelSetAttribute(stream, Pick(2) ? BASS_ATTRIB_VOL : BASS_ATTRIB_BUFFER, Pick(2)); },
            [&] {
                BASS_ChannelSetAttribute(stream, Pick(2) ? BASS_ATTRIB_TEMPO : BASS_ATTRIB_TEMPO_PITCH, Pick(3) * 6);
            },
            [&] { BASS_ChannelIsActive(stream), PositionOf(stream), BASS_ChannelGetLength(stream, BASS_POS_BYTE); },
            [&] { BASS_ChannelSetDSP(stream, RemoveOwnDsp, nullptr, -2000 * Pick(2)); },
        };
        calls[Pick(std::size(calls))]();
    }

    void Attach(SoundHandle stream, int step) {
        const int priority = -2000 * Pick(2);
        // Of the eight values, 0 records, 1 to 3 add an effect, and 4 to 7 add a DSP.
        const int kind = Pick(8);
        if (kind == 0) {
            // Meddler and step make the name unique, as in "1-42.wav", so no two encoders write to
            // one file.
            const std::wstring name = std::to_wstring(number_) + L"-" + std::to_wstring(step) + L".wav";
            const SoundHandle encoder = BASS_Encode_StartPCMFile(stream, 0, name.c_str());
            BASS_Encode_SetNotify(
                encoder, [](SoundHandle ended, void*) { BASS_Encode_Stop(ended); }, nullptr);
            Linger();
            // The notification may have stopped the encoder already, so the result is not checked.
            BASS_Encode_Stop(encoder);
        } else if (kind < 4) {
            const SoundHandle effect = BASS_ChannelSetFX(stream, kVolumeEffect, priority);
            Linger();
            const VolumeParameters parameters;
            BASS_FXSetParameters(effect, &parameters);
            BASS_ChannelRemoveFX(stream, effect);
        } else {
            auto witness = std::make_unique<Witness>();
            const SoundHandle dsp = BASS_ChannelSetDSP(stream, WitnessDsp, witness.get(), priority);
            Linger();
            // When it fails, another thread is freeing the stream, and may not be done yet.
            if (!BASS_ChannelRemoveDSP(stream, dsp)) orphans_.push_back(std::move(witness));
        }
    }

    const int number_;
    std::minstd_rand random_;
    Slots& slots_;
    Script script_{.samples = Noise(kStereo, 0.2)};
    // Kept until the meddlers go at the end of the test, which is after BASS_Free, so a callback
    // still under way finds its witness alive.
    std::vector<std::unique_ptr<Witness>> orphans_;
};

TEST(Threads, EveryCallMayComeFromAnyThreadAtAnyTime) {
    Immortal<Mixer>().SetOutput(std::make_unique<HastyOutput>());
    Meddler::Slots slots{};
    Meddler meddlers[] = {{0, slots}, {1, slots}, {2, slots}};
    {
        // The end of this block joins the threads, so BASS_Free runs only when no meddler is
        // making calls.
        std::vector<std::jthread> threads;
        for (Meddler& meddler : meddlers) threads.emplace_back([&] { meddler.Run(); });
    }
    EXPECT_TRUE(BASS_Free());
    EXPECT_GT(g_dspCalls, 0);
    EXPECT_GT(g_syncCalls, 0);
}

// Here, since only the host can limit the size of a file.
TEST_F(Rig, AFullDiskEndsTheRecordingAndNotThePlayback) {
    // By default this signal ends the process; when it is ignored, the write past the limit fails
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited;
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // Only the soft limit is lowered. With the hard one kept, the process may raise it again
    // afterwards.
    const rlimit small{100'000, unlimited.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);

    Script script{.samples = Noise(kStereo, 3)};
    const SoundHandle stream = Open(script);
    std::atomic<int> ends = 0;
    const SoundHandle encoder = BASS_Encode_StartPCMFile(stream, 0, L"full.wav");
    BASS_Encode_SetNotify(
        encoder, [](SoundHandle, void* user) { ++*static_cast<std::atomic<int>*>(user); }, &ends);
    BASS_ChannelPlay(stream, false);
    Play(stream, 1);
    const bool told = Eventually([&] { return ends > 0; });
    // The limit holds for the whole process, so it is lifted before the checks, whatever the wait
    // above has found.
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_TRUE(told);
    EXPECT_GT(Peak(Play(stream, 0.1)), 0.4);
    BASS_StreamFree(stream);
    // Gives a second notification, sent because the stream was freed, a chance to arrive before
    // the count is checked.
    Play(stream, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(std::filesystem::file_size("full.wav"), 100'000u);
}

}  // namespace
}  // namespace sound::rig
