/*
 * Records streams into WAV, MP3, Ogg and FLAC files and reads them back through decoding streams
 * to compare them with their source. Start picks the encoder from the file's extension, Play moves
 * the sound along, and Load turns a file into its format and first channel. The files live in a
 * temporary folder of the fixture, which has to free the streams before it deletes that folder.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/sound/engine/rig.h"

namespace sound::rig {
namespace {

namespace fs = std::filesystem;

class Encoders : public Rig {
protected:
    Encoders() { fs::create_directories(folder); }
    ~Encoders() override {
        // The base destructor calls this too, but only after this one is done. Freeing here lets
        // the encoders go before their folder is removed.
        BASS_Free();
        fs::remove_all(folder);
    }

    // Returns 0 when the encoder cannot be started. The bitrate counts for MP3 and Ogg alone; FLAC
    // and the PCM file, which takes any other extension, ignore it.
    SoundHandle Start(SoundHandle stream, const fs::path& path, int kbps = 192) {
        const std::wstring bitrate = std::to_wstring(kbps);
        if (path.extension() == ".mp3") {
            return BASS_Encode_MP3_StartFile(stream, (L"--preset cbr " + bitrate).c_str(), 0, path.c_str());
        }
        if (path.extension() == ".ogg") {
            return BASS_Encode_OGG_StartFile(stream, (L"--bitrate " + bitrate).c_str(), 0, path.c_str());
        }
        if (path.extension() == ".flac") return BASS_Encode_FLAC_StartFile(stream, nullptr, 0, path.c_str());
        return BASS_Encode_StartPCMFile(stream, 0, path.c_str());
    }

    struct Recording {
        BASS_CHANNELINFO info{};
        Samples first_channel;

        // A file that could not be opened leaves freq at 0 and so lasts 0 seconds, which lets a
        // caller poll Load until a file becomes readable.
        double Seconds() const { return info.freq ? static_cast<double>(first_channel.size()) / info.freq : 0; }
    };

    static Recording Load(const fs::path& path) {
        Recording recording;
        const SoundHandle file = BASS_StreamCreateFile(path.c_str(), BASS_STREAM_DECODE);
        if (BASS_ChannelGetInfo(file, &recording.info))
            recording.first_channel = ChannelOf(Decode(file), recording.info.chans);
        BASS_StreamFree(file);
        return recording;
    }

    // Random, so that runs side by side do not share a folder, and with a letter outside ASCII, so
    // that every path here tests wide file names.
    const fs::path folder = fs::temp_directory_path() / (L"enregistré-" + std::to_wstring(std::random_device()()));
};

TEST_F(Encoders, HoldExactlyWhatWasHeardWithItsEffectsAndWithoutTheVolume) {
    const auto halve = [](SoundHandle, SoundHandle, void* block, std::uint32_t bytes, void*) {
        for (float& sample : std::span(static_cast<float*>(block), bytes / sizeof(float))) sample /= 2;
    };
    // A device latency of 40 ms. The file must begin at what is heard when the encoder starts, not
    // at what has already been buffered or queued.
    queued = kRate / 25;
    Script script{.samples = Noise(kStereo, 2)};
    const SoundHandle stream = OpenTempo(script);
    BASS_ChannelSetDSP(stream, halve, nullptr, 0);
    // This one works on what goes to the device and must not reach the file. With both effects in
    // it the samples would be a quarter of the source instead of the half expected below.
    BASS_ChannelSetDSP(stream, halve, nullptr, -2000000000);
    BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 0);
    BASS_ChannelPlay(stream, false);
    Play(stream, 0.3);

    const double from = PositionOf(stream);
    const SoundHandle encoder = Start(stream, folder / "a.wav");
    Play(stream, 0.3);
    BASS_ChannelPause(stream);
    // Paused time must add nothing: the file has to be exactly as long as the distance from `from`
    // to `to`.
    Play(stream, 0.2);
    BASS_ChannelPlay(stream, false);
    Play(stream, 0.3);
    const double to = PositionOf(stream);
    ASSERT_TRUE(BASS_Encode_Stop(encoder));

    Samples difference = Load(folder / "a.wav").first_channel;
    const Samples source = ChannelOf(script.samples, 2);
    const auto expected = Between(source, from, to);
    ASSERT_EQ(difference.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) difference[i] -= expected[i] / 2;
    // One step of a 16-bit sample.
    EXPECT_LT(Peak(difference), 1.0 / 32768);
}

TEST_F(Encoders, TakeAnyRateChannelCountAndBitrate) {
    const struct {
        const char* name;
        Format format;
        int kbps;
        Format expected;
    } cases[] = {
        {"a.wav", {96000, 6}, 0, {96000, 6}},   {"a.flac", {22050, 1}, 0, {22050, 1}},
        {"b.flac", {705600, 2}, 0, {44100, 2}}, {"a.mp3", {44100, 2}, 192, {44100, 2}},
        {"b.mp3", {96000, 6}, 320, {48000, 2}}, {"c.mp3", {7000, 1}, 64, {48000, 1}},
        {"a.ogg", {44100, 2}, 192, {44100, 2}}, {"b.ogg", {8000, 1}, 320, {48000, 1}},
        {"c.ogg", {192000, 8}, 64, {48000, 8}},
    };
    for (const auto& [name, format, kbps, expected] : cases) {
        SCOPED_TRACE(name);
        Script script{format, Tone(format, 500, 0.5)};
        const SoundHandle stream = Open(script);
        ASSERT_TRUE(Start(stream, folder / name, kbps));
        BASS_ChannelPlay(stream, false);
        // Longer than the 0.5 s tone, so all of it has been heard and encoded before the stream is
        // freed.
        Play(stream, 0.6);
        BASS_StreamFree(stream);

        const Recording recording = Load(folder / name);
        ASSERT_EQ(recording.info.freq, static_cast<std::uint32_t>(expected.rate));
        EXPECT_EQ(recording.info.chans, static_cast<std::uint32_t>(expected.channels));
        EXPECT_NEAR(recording.Seconds(), 0.5, 0.01);
        EXPECT_NEAR(FitTone(Between(recording.first_channel, 0.1, 0.4, expected.rate), 500, expected.rate).level, 0.5,
                    0.04);
    }
    // 192 kbit/s for 0.5 s is 12000 bytes; the margin leaves room for headers and padding.
    EXPECT_NEAR(fs::file_size(folder / "a.mp3"), 192000 / 8 * 0.5, 2500);
}

TEST_F(Encoders, LeaveAPlayableFileWhenCutOff) {
    Script script{.samples = Noise(kStereo, 6)};
    const SoundHandle stream = Open(script);
    const char* const names[] = {"a.wav", "a.mp3", "a.ogg", "a.flac"};
    for (const char* name : names) ASSERT_TRUE(Start(stream, folder / name));
    BASS_ChannelPlay(stream, false);
    Play(stream, 5);
    for (const char* name : names) {
        // A copy of the unfinished file is what a killed process leaves.
        const fs::path copy = folder / (std::string("copy of ") + name);
        EXPECT_TRUE(Eventually([&] {
            // Both file streams are temporaries that close at the end of this statement, so the
            // copy is complete before Load opens it. Each attempt replaces the last copy.
            std::ofstream(copy, std::ios::binary) << std::ifstream(folder / name, std::ios::binary).rdbuf();
            return Load(copy).Seconds() > 2.8;
        })) << name;
    }
}

TEST_F(Encoders, NeverOverwriteAndTellOfAnEndThatWasNotAskedFor) {
    Script script{.samples = Noise(kStereo, 1)};
    const SoundHandle stream = Open(script);
    std::ofstream(folder / "taken.mp3") << "mine";
    for (const fs::path& path : {folder / "taken.mp3", folder / "missing" / "a.wav"}) {
        EXPECT_FALSE(Start(stream, path));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_CREATE);
    }
    EXPECT_EQ(fs::file_size(folder / "taken.mp3"), 4u);

    std::atomic<int> ends = 0;
    const auto count = [](SoundHandle, void* user) { ++*static_cast<std::atomic<int>*>(user); };
    const SoundHandle stopped = Start(stream, folder / "a.wav");
    const SoundHandle early = Start(stream, folder / "b.wav");
    const SoundHandle late = Start(stream, folder / "c.wav");
    BASS_Encode_SetNotify(stopped, count, &ends);
    BASS_Encode_SetNotify(early, count, &ends);
    BASS_Encode_Stop(stopped);
    BASS_StreamFree(stream);
    // The stream is already gone here, and the notice must still come. With the one for `early`
    // that makes two; `stopped` was ended on request and stays silent.
    BASS_Encode_SetNotify(late, count, &ends);
    Play(stream, 0);
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace sound::rig
