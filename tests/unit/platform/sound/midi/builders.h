// Tiny MIDI files and SoundFonts, for the unit tests and the fuzzers.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound/midi/sound_font.h"

namespace sound::midi {

// Keeps the low `size` bytes and drops the rest. A negative number arrives as two's complement, so
// -1 in 2 bytes becomes FF FF.
inline std::string LittleEndian(std::uint64_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i, value >>= 8) bytes += static_cast<char>(value);
    return bytes;
}

inline std::string BigEndian(std::uint64_t value, int size) {
    const std::string bytes = LittleEndian(value, size);
    return {bytes.rbegin(), bytes.rend()};
}

// Adds no pad byte, so a body should have an even length wherever another chunk follows it.
inline std::string RiffChunk(const std::string& id, const std::string& body) {
    return id + LittleEndian(body.size(), 4) + body;
}

struct Message {
    // Counted from the start of the track. Messages must stand in order of time, as MidiFile
    // stores the differences between them.
    int tick;
    std::vector<int> bytes;
};
using Track = std::vector<Message>;

// By default a tick is a millisecond.
inline std::string MidiFile(const std::vector<Track>& tracks, int format = 1, int division = 500) {
    std::string file = "MThd" + BigEndian(6, 4) + BigEndian(format, 2) + BigEndian(tracks.size(), 2);
    file += BigEndian(division, 2);
    for (const Track& track : tracks) {
        std::string body;
        int tick = 0;
        for (const Message& message : track) {
            const int delta = message.tick - std::exchange(tick, message.tick);
            // Writes the delta as a variable-length number: seven bits to a byte, highest first,
            // with the top bit set on all but the last. 1000 = 7 * 128 + 104 becomes 0x87 0x68.
            for (int shift = 21; shift > 0; shift -= 7) {
                if (delta >> shift) body += static_cast<char>(delta >> shift | 0x80);
            }
            body += static_cast<char>(delta & 0x7F);
            body.append(message.bytes.begin(), message.bytes.end());
        }
        file += "MTrk" + BigEndian(body.size(), 4) + body;
    }
    return file;
}

struct Amount {
    int generator;
    int value;
};
using Amounts = std::vector<Amount>;

struct TestZone {
    Amounts amounts;
    std::vector<Modulator> modulators{};
};

// Has an instrument of its own.
struct TestPreset {
    int bank;
    int program;
    std::vector<TestZone> instrument_zones;
    TestZone preset_zone{};
};

// Its one sample is, unless changed, 0.2 s of a sine at half of full scale that sounds at 441 Hz on key 69.
struct TestFont {
    static constexpr int kRate = 44100;
    static constexpr int kFrames = 8800;

    std::vector<TestPreset> presets;
    std::string sample_data = Sine(100);
    std::uint32_t sample_end = kFrames;
    // A period is 100 frames, so the loop from 100 to 1100 holds ten whole ones and repeats
    // without a jump.
    std::uint32_t loop_start = 100;
    std::uint32_t loop_end = 1100;
    int sample_type = 1;

    static std::string Sine(double period) {
        std::string data;
        for (int i = 0; i < kFrames; ++i) {
            data += LittleEndian(std::lround(16384 * std::sin(2 * std::numbers::pi * i / period)), 2);
        }
        return data;
    }

    // Collects the zones of all presets in shared tables, in which records refer to each other by
    // index. Each list closes with an end record, because a record's zones stop where those of the
    // next one start. Preset i has one zone and uses instrument i, so the same number serves for
    // both.
    std::string Bytes() const {
        const std::string name(20, '\0');
        ZoneTables presetTables, instrumentTables;
        std::string headers, instruments;
        for (int i = 0; const TestPreset& preset : presets) {
            headers += name + Words({preset.program, preset.bank, i, 0, 0, 0, 0, 0, 0});
            // The count before this preset's zones are added is the index of its first one.
            instruments += name + Words({instrumentTables.Count()});
            TestZone presetZone = preset.preset_zone;
            // Goes last, where the SoundFont format wants the instrument of a preset zone.
            presetZone.amounts.push_back({kInstrument, i++});
            presetTables.Add(presetZone);
            for (const TestZone& zone : preset.instrument_zones) instrumentTables.Add(zone);
        }
        // The counts have to be taken before Chunks runs, as that adds a closing zone.
        headers += name + Words({0, 0, presetTables.Count(), 0, 0, 0, 0, 0, 0});
        instruments += name + Words({instrumentTables.Count()});
        std::string sample = name;
        for (const std::uint32_t field : {0u, sample_end, loop_start, loop_end}) sample += LittleEndian(field, 4);
        // The rate takes two words. The word 69 is two bytes in the file, the key and a pitch
        // correction of 0.
        sample += Words({kRate, 0, 69, 0, sample_type});

        const std::string tables = RiffChunk("phdr", headers) + presetTables.Chunks("p") +
                                   RiffChunk("inst", instruments) + instrumentTables.Chunks("i") +
                                   RiffChunk("shdr", sample + std::string(46, '\0'));
        return RiffChunk("RIFF", "sfbk" + RiffChunk("LIST", "INFO" + RiffChunk("ifil", Words({2, 1}))) +
                                     RiffChunk("LIST", "sdta" + RiffChunk("smpl", sample_data)) +
                                     RiffChunk("LIST", "pdta" + tables));
    }

    static std::string Words(std::initializer_list<int> words) {
        std::string bytes;
        for (const int word : words) bytes += LittleEndian(word, 2);
        return bytes;
    }

    struct ZoneTables {
        std::string bags, generators, modulators;

        int Count() const { return static_cast<int>(bags.size() / 4); }

        void Add(const TestZone& zone) {
            // The bag is written before the zone's own entries, so it points at the first of them.
            // After a single zone with two generators and no modulators, the next bag is 2, 0.
            bags += Words({static_cast<int>(generators.size() / 4), static_cast<int>(modulators.size() / 10)});
            for (const Amount& amount : zone.amounts) generators += Words({amount.generator, amount.value});
            for (const Modulator& m : zone.modulators) {
                modulators += Words({m.source, m.destination, m.amount, m.amount_source, 0});
            }
        }

        std::string Chunks(const std::string& prefix) {
            // The closing zone goes into the tables themselves, so this may be called only once,
            // after the last Add.
            Add({{{0, 0}}, {Modulator{}}});
            return RiffChunk(prefix + "bag", bags) + RiffChunk(prefix + "mod", modulators) +
                   RiffChunk(prefix + "gen", generators);
        }
    };
};

// A zone that loops the sample, unless `amounts` say otherwise.
inline TestZone SampleZone(Amounts amounts = {}, std::vector<Modulator> modulators = {}) {
    // Stands first so that a sample mode in `amounts` comes later and overrides it. The sample
    // goes last, where the format wants it.
    amounts.insert(amounts.begin(), {kSampleMode, 1});
    amounts.push_back({kSample, 0});
    return {std::move(amounts), std::move(modulators)};
}

inline std::shared_ptr<SoundFont> OpenFont(const std::string& bytes) {
    return SoundFont::Open(std::make_unique<std::istringstream>(bytes));
}

}  // namespace sound::midi
