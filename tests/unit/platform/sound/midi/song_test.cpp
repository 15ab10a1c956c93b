/*
 * Builds small MIDI files in memory and checks when their notes sound, how long the song lasts and
 * which files are refused. Tracks pair absolute ticks with raw message bytes; ParseSong turns the
 * built file into events timed in seconds, and NoteMilliseconds reduces these to note starts. With
 * the builders' default division and the default tempo a tick lasts one millisecond, so ticks read
 * as milliseconds.
 */
#include "platform/sound/midi/song.h"

#include <gtest/gtest.h>

#include "platform/sound/midi/builders.h"

namespace sound::midi {
namespace {

const std::vector<int> kOn = {0x90, 60, 100}, kEnd = {0xFF, 0x2F, 0};
// 0x03D090 is 250000 microseconds per quarter note, half the default 500000, so ticks pass twice
// as fast.
const std::vector<int> kDoubleTempo = {0xFF, 0x51, 3, 0x03, 0xD0, 0x90};

std::vector<long> NoteMilliseconds(const Song& song) {
    std::vector<long> times;
    for (const Event& event : song.events) {
        if (event.type == EventType::kNoteOn) times.push_back(std::lround(event.seconds * 1000));
    }
    return times;
}

TEST(Song, TimesNotesAndLength) {
    const Track notes = {{0, kOn}, {1000, kOn}, {2000, kOn}, {3000, kEnd}};
    const Track tempo = {{1000, kDoubleTempo}, {1000, kEnd}};
    const std::string plain = MidiFile({notes}, 0);
    // {62, 100} has no status byte and reuses 0x90, even after the lyric event in between. {64, 0}
    // has velocity 0, which ends a note, so 300 is not among the expected starts.
    const Track runningStatus = {{0, kOn},         {100, {62, 100}}, {100, {0xFF, 0x05, 2, 'l', 'a'}},
                                 {200, {64, 100}}, {300, {64, 0}},   {300, {0xF0, 2, 0x11, 0xF7}},
                                 {300, {0xC0, 5}}, {400, kOn},       {400, kEnd}};
    // The second track's tempo acts from tick 1000, so tick 2000 falls at 1500 ms. In SMPTE time
    // 0xE7 is -25: 25 frames of 80 ticks give 2000 ticks a second. 0xE3 is -29 and stands for
    // 29.97 frames, so 1000 ticks at 2997 a second round to 334 ms.
    const struct {
        const char* name;
        std::string file;
        std::vector<long> notes;
        double seconds;
    } kCases[] = {
        {"format 0", plain, {0, 1000, 2000}, 3},
        {"tempo from another track", MidiFile({notes, tempo}), {0, 1000, 1500}, 2},
        {"format 2", MidiFile({{{0, kDoubleTempo}, {1000, kEnd}}, notes}, 2), {500, 1500, 2500}, 3.5},
        {"SMPTE ignores tempo", MidiFile({notes, tempo}, 1, 0xE700 | 80), {0, 500, 1000}, 1.5},
        {"SMPTE drop frame", MidiFile({notes}, 0, 0xE300 | 100), {0, 334, 667}, 1.001},
        {"RMID",
         RiffChunk("RIFF", "RMID" + RiffChunk("DISP", "odd") + '\0' + RiffChunk("data", plain)),
         {0, 1000, 2000},
         3},
        {"running status and lyrics", MidiFile({runningStatus}), {0, 100, 200, 400}, 0.4},
        {"foreign chunk", std::string(plain).insert(14, "XFIH" + BigEndian(3, 4) + "abc"), {0, 1000, 2000}, 3},
        {"cut inside a note", plain.substr(0, plain.size() - 6), {0, 1000}, 1},
        {"one value too large", MidiFile({{{0, {0xB0, 7, 200}}, {500, kOn}}}), {500}, 0.5},
        {"garbage ends only its track", MidiFile({{{0, kOn}, {1, {0xF4}}, {2, kOn}}, {{700, kOn}}}), {0, 700}, 0.7},
        {"days of silence", MidiFile({{{100, kOn}, {0x0FFFFFFF, kEnd}}}), {100}, 0.1},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(HasSongSignature(test.file.substr(0, kSongSignatureSize)));
        const std::optional<Song> song = ParseSong(test.file);
        ASSERT_TRUE(song);
        EXPECT_EQ(NoteMilliseconds(*song), test.notes);
        EXPECT_NEAR(song->seconds, test.seconds, 1e-6);
    }
}

TEST(Song, RefusesWhatCannotBePlayed) {
    const Track note = {{0, kOn}};
    // Zero ticks per SMPTE frame (0xE700) is refused like a plain zero division, and so is a
    // well-formed file without a note.
    for (const std::string& file : {
             std::string(),
             std::string("MThd"),
             RiffChunk("RIFF", "WAVE" + RiffChunk("data", MidiFile({note}))),
             MidiFile({note}, 3),
             MidiFile({note}, 1, 0),
             MidiFile({note}, 1, 0xE700),
             MidiFile({{{0, {0xC0, 1}}, {9, kEnd}}}),
         }) {
        EXPECT_FALSE(ParseSong(file)) << testing::PrintToString(file);
    }
}

}  // namespace
}  // namespace sound::midi
