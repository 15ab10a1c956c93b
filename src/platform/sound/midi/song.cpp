/*
 * Turns the bytes of a MIDI file into one list of events timed in seconds. ParseSong checks the
 * header and hands the chunks behind it to ReadTracks, where a TrackReader for each track appends
 * entries stamped with ticks to one shared vector. That vector is sorted by tick, and
 * ApplyTempoMap then walks it once to turn ticks into seconds. The sort has to come first, since a
 * tempo change in one track governs the notes of the others.
 */
#include "platform/sound/midi/song.h"

#include <algorithm>
#include <utility>

#include "platform/sound/midi/byte_reader.h"

namespace sound::midi {
namespace {

using namespace std::string_view_literals;

// Counts the entries of all tracks together, tempo and end entries included; reading stops once it
// is reached.
constexpr std::size_t kMaxEvents = 2'000'000;
constexpr double kMaxSeconds = 24 * 60 * 60;
// Some editors write a value above 127 now and then; a track with more of them is not music any longer.
constexpr int kMaxBadMessages = 8;

constexpr std::uint32_t kDefaultTempo = 500'000;  // microseconds to the quarter note
constexpr std::uint8_t kSystemExclusive = 0xF0, kEscape = 0xF7, kMeta = 0xFF;
constexpr std::uint8_t kMetaPort = 0x21, kMetaEndOfTrack = 0x2F, kMetaTempo = 0x51;

// An entry of a track, before the tempo map has turned its ticks into seconds.
struct Entry {
    // kEnd keeps the tick of an end-of-track message, so that silence behind the last event still
    // counts toward the song's length.
    enum class Kind { kEvent, kTempo, kEnd };

    std::uint64_t tick = 0;
    Kind kind = Kind::kEvent;
    std::uint32_t tempo = 0;
    Event event{};
};

// Seven bits a byte, highest first, with the top bit set while more follow: 0x81 0x48 gives 1 << 7
// | 0x48 = 200. It stops after four bytes even if the last has its top bit set, so the result
// stays below 2^28.
std::uint32_t ReadVariableLength(ByteReader& reader) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t byte = reader.Byte();
        value = value << 7 | (byte & 0x7F);
        if (byte < 0x80) break;
    }
    return value;
}

// `message` starts behind the F0: the maker, the device and then the command.
std::optional<Event> ParseSystemExclusive(std::string_view message) {
    ByteReader reader(message);
    const std::uint8_t maker = reader.Byte();
    reader.Byte();
    const std::string_view command = reader.Take(message.size());
    const auto is = [&](std::uint8_t wantedMaker, std::string_view start) {
        return maker == wantedMaker && command.starts_with(start);
    };
    const auto value = [&](std::size_t index) { return static_cast<std::uint8_t>(command[index] & 0x7F); };

    constexpr std::uint8_t kGeneral = 0x7E, kRealTime = 0x7F, kGs = 0x41, kXg = 0x43;
    // Literals with a zero byte need the sv suffix, since a plain one would end at that zero and
    // match too much.
    if (is(kGeneral, "\x09\x01") || is(kGeneral, "\x09\x03") || is(kGs, "\x42\x12\x40\x00\x7F"sv)) {
        return Event{.type = EventType::kReset};
    }
    if (is(kXg, "\x4C\x00\x00\x7E"sv)) return Event{.type = EventType::kReset, .first = 1};
    // The volume comes as two 7-bit halves, the low one first, so index 3 is the upper half.
    if (is(kRealTime, "\x04\x01") && command.size() > 3) {
        return Event{.type = EventType::kMasterVolume, .first = value(3)};
    }
    // Index 3 holds 0x1n, where n picks the part: 0x10 becomes channel 9 and 0x11 channel 0.
    if (is(kGs, "\x42\x12\x40") && command.size() > 5 && value(3) >> 4 == 1 && value(4) == 0x15) {
        // GS numbers the channels 10, 1 to 9, 11 to 16.
        constexpr std::uint8_t kChannels[] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
        return Event{.type = EventType::kDrumChannel, .channel = kChannels[value(3) & 0xF], .first = value(5)};
    }
    return std::nullopt;
}

// Running status, port and the count of bad messages belong to a single track, so each track needs
// a new reader.
class TrackReader {
public:
    TrackReader(std::string_view track, std::vector<Entry>& entries) : reader_(track), entries_(entries) {}

    // Appends the track's entries, counting from `tick`. Returns the tick at which the track ends.
    std::uint64_t Read(std::uint64_t tick) {
        tick_ = tick;
        while (!reader_.AtEnd() && entries_.size() < kMaxEvents) {
            tick_ += ReadVariableLength(reader_);
            if (!ReadMessage()) break;
        }
        return tick_;
    }

private:
    // False when the track ends here.
    bool ReadMessage() {
        // A byte below 0x80 is already data, so the status of the last channel message applies
        // again and the byte stays unread. Before any channel message that status is 0, which ends
        // the track below.
        const std::uint8_t status = reader_.Peek() < 0x80 ? running_status_ : reader_.Byte();
        if (status == kMeta) return ReadMeta();
        if (status == kSystemExclusive || status == kEscape) {
            const std::optional<Event> event = ParseSystemExclusive(reader_.Take(ReadVariableLength(reader_)));
            // An escape is read past by its length, but what it holds is not played.
            if (event && status == kSystemExclusive) Add(*event);
            return true;
        }
        return status >= 0x80 && status < kSystemExclusive && ReadChannelMessage(status);
    }

    bool ReadChannelMessage(std::uint8_t status) {
        running_status_ = status;
        Event event{.type = static_cast<EventType>(status >> 4), .channel = static_cast<std::uint8_t>(status & 0xF)};
        event.first = reader_.Byte();
        if (event.type != EventType::kProgram && event.type != EventType::kChannelPressure) {
            event.second = reader_.Byte();
        }
        if (reader_.Overran()) return false;
        // A message with a bad value is dropped and reading goes on; the eighth one ends the
        // track.
        if ((event.first | event.second) >= 0x80) return ++bad_messages_ < kMaxBadMessages;
        // Velocity 0 is a release by the MIDI standard; turning it here keeps the promise of
        // kNoteOn and lets ParseSong count real notes.
        if (event.type == EventType::kNoteOn && event.second == 0) event.type = EventType::kNoteOff;
        Add(event);
        return true;
    }

    bool ReadMeta() {
        const std::uint8_t type = reader_.Byte();
        ByteReader data(reader_.Take(ReadVariableLength(reader_)));
        if (reader_.Overran()) return false;
        // Ports beyond the fourth wrap around: port 5 gives 80 % 64 = 16. The result is at most
        // 48, so adding a channel of 0 to 15 in Add stays below kChannelCount.
        if (type == kMetaPort) first_channel_ = data.Byte() * kChannelsPerPort % kChannelCount;
        if (type == kMetaTempo) {
            const std::uint32_t tempo = data.BigEndian(3);
            // A tempo of 0 is ignored, as TicksPerSecond divides by it.
            if (tempo > 0) entries_.push_back({.tick = tick_, .kind = Entry::Kind::kTempo, .tempo = tempo});
        }
        if (type == kMetaEndOfTrack) entries_.push_back({.tick = tick_, .kind = Entry::Kind::kEnd});
        return type != kMetaEndOfTrack;
    }

    void Add(Event event) {
        event.channel += first_channel_;
        entries_.push_back({.tick = tick_, .event = event});
    }

    ByteReader reader_;
    std::vector<Entry>& entries_;
    std::uint64_t tick_ = 0;
    std::uint8_t running_status_ = 0;
    std::uint8_t first_channel_ = 0;
    int bad_messages_ = 0;
};

// The tracks of a format 2 file follow one another, each with a tempo map of its own; other tracks play together.
std::vector<Entry> ReadTracks(ByteReader& file, bool inSequence) {
    std::vector<Entry> entries;
    std::uint64_t start = 0;
    while (!file.AtEnd() && entries.size() < kMaxEvents) {
        const bool isTrack = file.Take(4) == "MTrk";
        const std::string_view body = file.Take(file.BigEndian(4));
        // The body has been taken by now, so a chunk of another kind is skipped whole.
        if (!isTrack) continue;
        const std::uint64_t end = TrackReader(body, entries).Read(start);
        if (inSequence) {
            start = end;
            // Brings the next track back to the default tempo. It sits at the tick where that
            // track starts, but ahead of the track's own entries, so a tempo set there still wins.
            entries.push_back({.tick = end, .kind = Entry::Kind::kTempo, .tempo = kDefaultTempo});
        }
    }
    // Stable, because messages in one tick must keep their order, such as a program change before
    // the note that uses it.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tick < b.tick; });
    return entries;
}

// `division` is ticks to the quarter note or, with its top bit set, negated SMPTE frames a second and ticks a frame.
double TicksPerSecond(std::uint32_t division, std::uint32_t tempo) {
    // With 480 ticks to the quarter note and a tempo of 500,000 this gives 960. In the SMPTE form
    // the tempo plays no part: 0xE728 is 256 - 231 = 25 frames of 40 ticks, so 1000.
    if (division < 0x8000) return division * 1e6 / tempo;
    const std::uint32_t frames = 256 - (division >> 8);
    return (frames == 29 ? 30'000.0 / 1001 : frames) * (division & 0xFF);
}

Song ApplyTempoMap(const std::vector<Entry>& entries, std::uint32_t division) {
    Song song;
    song.events.reserve(entries.size());
    std::uint32_t tempo = kDefaultTempo;
    std::uint64_t tick = 0;
    double seconds = 0;
    for (const Entry& entry : entries) {
        // The stretch since the previous entry is measured at the tempo that held during it,
        // before this entry may change it. Ticks are unsigned, so the entries must come sorted.
        seconds += static_cast<double>(entry.tick - std::exchange(tick, entry.tick)) / TicksPerSecond(division, tempo);
        if (seconds > kMaxSeconds) break;
        if (entry.kind == Entry::Kind::kTempo) {
            tempo = entry.tempo;
            continue;
        }
        // Tempo entries never get here, so a tempo change behind the last event or track end does
        // not lengthen the song.
        song.seconds = seconds;
        if (entry.kind == Entry::Kind::kEvent) song.events.emplace_back(entry.event).seconds = seconds;
    }
    return song;
}

bool IsRmid(std::string_view bytes) {
    return bytes.size() >= kSongSignatureSize && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "RMID";
}

}  // namespace

bool HasSongSignature(std::string_view bytes) { return bytes.starts_with("MThd") || IsRmid(bytes); }

std::optional<Song> ParseSong(std::string_view bytes) {
    ByteReader file(IsRmid(bytes) ? FindRiffChunk(bytes.substr(kSongSignatureSize), "data") : bytes);
    if (file.Take(4) != "MThd") return std::nullopt;
    // The header is taken by its stated length, so extra bytes in it do not shift the tracks that
    // follow.
    ByteReader header(file.Take(file.BigEndian(4)));
    const std::uint32_t format = header.BigEndian(2);
    header.Take(2);  // the number of tracks, which files get wrong
    const std::uint32_t division = header.BigEndian(2);
    // A rate of 0, from a division of 0 or an SMPTE one with no ticks a frame, would make
    // ApplyTempoMap divide by zero.
    if (header.Overran() || format > 2 || TicksPerSecond(division, kDefaultTempo) == 0) return std::nullopt;

    Song song = ApplyTempoMap(ReadTracks(file, format == 2), division);
    const auto isNote = [](const Event& event) { return event.type == EventType::kNoteOn; };
    if (std::none_of(song.events.begin(), song.events.end(), isNote)) return std::nullopt;
    return song;
}

}  // namespace sound::midi
