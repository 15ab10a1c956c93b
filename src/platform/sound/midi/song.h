// Standard MIDI files of formats 0, 1 and 2 (karaoke files are such), bare or inside an RMID file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sound::midi {

// Four ports of sixteen.
constexpr int kChannelCount = 64;
constexpr int kChannelsPerPort = 16;

enum class EventType : std::uint8_t {
    // The channel messages, numbered by their status.
    kNoteOff = 0x8,
    kNoteOn = 0x9,  // never with velocity 0
    kKeyPressure = 0xA,
    kController = 0xB,
    kProgram = 0xC,
    kChannelPressure = 0xD,
    kPitchWheel = 0xE,
    // What system exclusive messages ask for.
    kReset,         // `first` is 1 when the song selects banks the XG way from here on
    kDrumChannel,   // `first` is 0 when the channel becomes melodic
    kMasterVolume,  // `first`
};

struct Event {
    double seconds = 0;
    EventType type = EventType::kNoteOff;
    std::uint8_t channel = 0;  // below kChannelCount
    std::uint8_t first = 0;    // this and the next are below 128
    std::uint8_t second = 0;
};

struct Song {
    std::vector<Event> events;  // in the order of playing
    double seconds = 0;         // to the end of the longest track
};

constexpr std::size_t kSongSignatureSize = 12;
bool HasSongSignature(std::string_view bytes);

// A damaged track counts as far as it is sound. None when no note is left.
std::optional<Song> ParseSong(std::string_view bytes);

}  // namespace sound::midi
