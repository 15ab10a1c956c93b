/*
 * Plays small generated songs through generated fonts and checks timing, seeking, changing the
 * font and the handling of damaged input. Open and Heard do most of the work: the first turns a
 * track into a source, the second reads a source to its end and measures it. Reading moves the
 * source on, so a second Heard on the same source gets only what is left, unless a Seek comes
 * between. Damage is made either in the fields of a TestFont or in its finished bytes.
 */
#include "platform/sound/midi/midi_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sound/midi/playing.h"
#include "platform/sound/sound.h"

namespace sound::midi {
namespace {

TEST(MidiSource, DeliversItsLengthWithNotesOnTime) {
    const std::unique_ptr<MidiSource> source = Open(FontOf(), {{1000, kStrike.bytes}});
    const Heard heard(*source);
    const std::vector<float>& samples = heard.Samples();
    // Open puts the end of the track at 1500 ms, hence one and a half seconds of frames.
    EXPECT_EQ(source->Length(), kOutputRate * 3 / 2);
    EXPECT_EQ(source->Length(), std::ssize(samples));
    const auto onset = std::find_if(samples.begin(), samples.end(), [](float sample) { return sample != 0; });
    // Allows 24 frames either way, half a millisecond.
    EXPECT_NEAR(onset - samples.begin(), kOutputRate, kOutputRate / 2000);

    // A song that ends with its last event gets time to ring out.
    EXPECT_GT(Heard(FontOf(), {{2000, kStrike.bytes}}).Decibels(2100), -25);
}

TEST(MidiSource, SeekSoundsLikePlayingUpToThere) {
    // The decay of 2^(2400 / 1200) = 4 s makes the level depend on the time since the strike, so a
    // seek that merely struck the note again would be found out.
    const TestFont font =
        FontOf({SampleZone({{kVolumeEnvelope + int{kDecay}, 2400}, {kVolumeEnvelope + int{kSustain}, 900}})});
    // At 700 ms the second note has been released but is held by the pedal, bent down and turned
    // down, and the seek has to bring all of that back. The note on the other channel has ended
    // and must not return.
    const Track track = {{0, {0x91, 50, 127}}, {50, {0x81, 50, 0}}, {50, {0xB0, 64, 127}}, {100, kStrike.bytes},
                         {200, {0x80, 69, 0}}, {300, {0xE0, 0, 0}}, {300, {0xB0, 7, 70}},  {1000, {0xB0, 64, 0}}};
    const std::unique_ptr<MidiSource> source = Open(font, track);
    const Heard whole(*source);

    ASSERT_TRUE(source->Seek(kOutputRate * 7 / 10));
    const Heard rest(*source);
    EXPECT_EQ(rest.Samples().size(), whole.Samples().size() - kOutputRate * 7 / 10);
    EXPECT_NEAR(rest.Hertz(100), whole.Hertz(800), 0.2);
    EXPECT_NEAR(rest.Decibels(100), whole.Decibels(800), 0.2);
    // This is 1100 ms into the song, after the pedal went up at 1000 ms.
    EXPECT_LT(rest.Decibels(400), kSilence);

    ASSERT_TRUE(source->Seek(0));
    EXPECT_TRUE(Heard(*source).Samples() == whole.Samples());
    // The end itself is a valid place to seek to, with nothing left to read; one frame more is
    // refused.
    ASSERT_TRUE(source->Seek(*source->Length()));
    EXPECT_TRUE(Heard(*source).Samples().empty());
    EXPECT_FALSE(source->Seek(*source->Length() + 1));
}

TEST(MidiSource, GoesOnInAnotherFont) {
    const std::unique_ptr<MidiSource> source = Open(FontOf(), {kStrike});
    std::vector<float> samples(2 * kOutputRate);
    source->Read(samples.data(), kOutputRate);
    // The note struck at the start is still held, so it has to go on in the new font, an octave
    // higher: 441 * 2 = 882 Hz.
    source->SetFont(OpenFont(FontOf({SampleZone({{kCoarseTune, 12}})}).Bytes()));
    const Heard rest(*source);
    EXPECT_NEAR(rest.Hertz(100), 882, 0.5);
    EXPECT_EQ(rest.Samples().size(), kOutputRate / 2u);
}

TEST(MidiSource, DamagedSamplesAreSilent) {
    const struct {
        const char* name;
        void (*damage)(TestFont&);
    } kCases[] = {
        {"reaches into the tables", [](TestFont& font) { font.sample_end += 100; }},
        {"claims gigabytes", [](TestFont& font) { font.sample_end = 0xFFFFFFFF; }},
        {"is not compressed after all", [](TestFont& font) { font.sample_type = 0x11; }},
        {"is compressed after all", [](TestFont& font) { font.sample_data.replace(0, 5, "OggS", 5); }},
        {"lives in a sound card", [](TestFont& font) { font.sample_type = 0x8001; }},
        {"does not exist",
         [](TestFont& font) {
             // The font has one real sample, number 0.
             font = FontOf({{{{kSample, 1}}}});
         }},
    };
    for (const auto& test : kCases) {
        TestFont font = FontOf();
        test.damage(font);
        EXPECT_EQ(Heard(font, {kStrike}).Peak(), 0) << test.name;
    }
}

TEST(MidiSource, RefusesBrokenFonts) {
    const std::string font = FontOf().Bytes();
    // Overwrites bytes in a copy, counted from the chunk's name, and keeps the length. Offset 4 is
    // the chunk's size. Offset 12 in "ibag" is the second record, after 4 bytes each of name, size
    // and first record.
    const auto patched = [&](const char* chunk, std::size_t offset, const std::string& bytes) {
        return std::string(font).replace(font.find(chunk) + offset, bytes.size(), bytes);
    };
    ASSERT_TRUE(OpenFont(font));
    EXPECT_FALSE(OpenFont(""));
    EXPECT_FALSE(OpenFont(font.substr(0, font.size() / 2)));
    // Takes away the closing sample record of 46 bytes and 4 bytes of the real one before it.
    EXPECT_FALSE(OpenFont(font.substr(0, font.size() - 50)));
    EXPECT_FALSE(OpenFont(patched("sfbk", 0, "WAVE")));
    EXPECT_FALSE(OpenFont(patched("ibag", 12, "\xFF\xFF")));
    EXPECT_FALSE(OpenFont(patched("phdr", 4, "\xFF\xFF\xFF\xFF")));
}

TEST(MidiSource, OpensFilesByContentAndSaysWhyNot) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"midi \u00e9\u4e2d";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    // Both names claim the wrong type, so only the content can tell the files apart.
    const std::filesystem::path song = write("song.mp3", MidiFile({{kStrike}}));
    const std::filesystem::path font = write("font.mid", FontOf().Bytes());
    {
        // The block ends the life of font and source before the folder is removed, as Windows does
        // not normally delete files that are open.
        const MidiConfig config{LoadSoundFont(font), kOutputRate};
        EXPECT_TRUE(IsMidiFile(song));
        EXPECT_FALSE(IsMidiFile(font));
        EXPECT_FALSE(LoadSoundFont(folder));
        EXPECT_FALSE(LoadSoundFont(folder / "missing"));
        EXPECT_EQ(OpenMidiSource(folder / "missing", config).error, BASS_ERROR_FILEOPEN);
        EXPECT_EQ(OpenMidiSource(font, config).error, BASS_ERROR_FILEFORM);
        EXPECT_EQ(OpenMidiSource(song, {}).error, BASS_ERROR_CODEC);
        const OpenResult opened = OpenMidiSource(song, config);
        ASSERT_TRUE(opened.source);
        EXPECT_NEAR(Heard(*opened.source).Hertz(100), 441, 0.3);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sound::midi
