/*
 * Builds a FontIndex from the tables of a SoundFont's "pdta" list. Presets and instruments go
 * through the same code, each described by a Level that says where its bags, generators and
 * modulators lie and what its zones lead to. IsSound has to pass for both before ReadZones runs,
 * because the readers follow the stored indices without checking them again. The result holds
 * copies, so it does not depend on `chunks` afterwards.
 */
#include <algorithm>

#include "platform/sound/midi/byte_reader.h"
#include "platform/sound/midi/font_index.h"

namespace sound::midi {
namespace {

constexpr std::size_t kNameSize = 20;
constexpr std::size_t kMaxModulatorsInZone = 64;
// The low byte is the lowest value and the high byte the highest, so this is 0 to 127.
constexpr std::int16_t kWholeRange = 127 << 8;

// A chunk of equal records. Its last record only marks where the one before it ends.
class Table {
public:
    // A missing chunk leaves the table empty, with no records and no items.
    Table(std::string_view chunks, std::string_view id, std::size_t recordSize)
        : bytes_(FindRiffChunk(chunks, id)), record_size_(recordSize) {}

    // An incomplete record at the end is not counted.
    std::size_t Records() const { return bytes_.size() / record_size_; }
    // The maximum keeps an empty table at 0 items, where the unsigned subtraction would wrap
    // round.
    std::size_t Items() const { return std::max<std::size_t>(Records(), 1) - 1; }
    ByteReader At(std::size_t record, std::size_t offset = 0) const {
        // The offset must not lie past the end of the table, as substr throws there.
        return ByteReader(bytes_.substr(record * record_size_ + offset));
    }
    std::uint16_t Word(std::size_t record, std::size_t offset) const {
        return static_cast<std::uint16_t>(At(record, offset).LittleEndian(2));
    }

    // Whether the words at `offset` cut another table into runs that follow one another.
    bool Divides(std::size_t offset, std::size_t otherRecords) const {
        // Record i + 1 exists for each item, thanks to the closing record. Words of 0, 2, 5 pass
        // for a table of 5, while 0, 3, 2 fail. A table without items passes.
        for (std::size_t i = 0; i < Items(); ++i) {
            if (Word(i, offset) > Word(i + 1, offset) || Word(i + 1, offset) > otherRecords) return false;
        }
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t record_size_;
};

// Presets and instruments are stored alike: a header owns a run of bags, and a bag a run of generators and of
// modulators.
struct Level {
    static constexpr std::size_t kFirstGenerator = 0, kFirstModulator = 2;  // offsets in a bag

    Table headers;
    std::size_t first_bag;  // offset in a header
    Table bags;
    Table generators;
    Table modulators;
    // The generator that names a zone's instrument or sample. Numbers from target_count up name
    // nothing.
    Generator target;
    std::size_t target_count;
    GeneratorAmounts defaults;

    bool IsSound() const {
        // Bags are limited by Items, because reading a bag also reads the one after it. Generators
        // and modulators are limited by Records, since their runs need no closing record.
        return headers.Divides(first_bag, bags.Items()) && bags.Divides(kFirstGenerator, generators.Records()) &&
               bags.Divides(kFirstModulator, modulators.Records());
    }
};

std::vector<Modulator> ReadModulators(const Level& level, std::size_t bag) {
    const Table& table = level.modulators;
    std::vector<Modulator> modulators;
    const std::size_t end = level.bags.Word(bag + 1, Level::kFirstModulator);
    for (std::size_t i = level.bags.Word(bag, Level::kFirstModulator); i < end; ++i) {
        const Modulator modulator{table.Word(i, 0), table.Word(i, 2), static_cast<std::int16_t>(table.Word(i, 4)),
                                  table.Word(i, 6), table.Word(i, 8) == 2};
        // Once the list holds 64, the remaining records are skipped, even those that would
        // override an earlier one.
        if (modulator.destination < kGeneratorCount && modulators.size() < kMaxModulatorsInZone) {
            OverrideModulators(modulators, {&modulator, 1});
        }
    }
    return modulators;
}

// Returns the instrument or sample that the bag ends with; a global zone has none.
std::optional<std::uint16_t> ReadGenerators(const Level& level, std::size_t bag, GeneratorAmounts& amounts) {
    const std::size_t end = level.bags.Word(bag + 1, Level::kFirstGenerator);
    for (std::size_t i = level.bags.Word(bag, Level::kFirstGenerator); i < end; ++i) {
        const std::uint16_t generator = level.generators.Word(i, 0);
        const std::uint16_t amount = level.generators.Word(i, 2);
        // Ends the run, so generators after the target have no effect. The number stays unsigned,
        // which keeps targets above 32767 intact.
        if (generator == level.target) return amount;
        // Replaces what the caller put there, so a zone's own amount wins over the global one.
        if (generator < kGeneratorCount) amounts[generator] = static_cast<std::int16_t>(amount);
    }
    return std::nullopt;
}

ZoneList ReadZones(const Level& level, std::size_t header) {
    ZoneList list;
    GeneratorAmounts global = level.defaults;
    // Neither set of defaults gives these ranges, and a range left at 0 would cover key 0 or
    // velocity 0 alone.
    global[kKeyRange] = global[kVelocityRange] = kWholeRange;
    const std::size_t first = level.headers.Word(header, level.first_bag);
    const std::size_t end = level.headers.Word(header + 1, level.first_bag);
    // IsSound has made sure that `end` is not below `first`; otherwise the difference would wrap
    // to a huge number.
    list.zones.reserve(end - first);
    for (std::size_t bag = first; bag < end; ++bag) {
        GeneratorAmounts amounts = global;
        const std::optional<std::uint16_t> target = ReadGenerators(level, bag, amounts);
        // A zone whose target does not exist is dropped, and so is one without a target unless it
        // is the first bag.
        if (target && *target < level.target_count) {
            list.zones.push_back({amounts, ReadModulators(level, bag), *target});
        } else if (!target && bag == first) {
            // Later zones start from these amounts. The global modulators are kept apart, and
            // Layer::Modulators merges them.
            global = amounts;
            list.global_modulators = ReadModulators(level, bag);
        }
    }
    return list;
}

// `record` starts just after the name. Each read moves on, so the order of the calls is the layout
// of the record.
SampleHeader ReadSampleHeader(ByteReader record) {
    constexpr std::uint32_t kCompressed = 0x10, kInCardMemory = 0x8000;
    const std::uint32_t start = record.LittleEndian(4);
    const std::uint32_t end = record.LittleEndian(4);
    SampleHeader sample;
    sample.loop_start = record.LittleEndian(4);
    sample.loop_end = record.LittleEndian(4);
    sample.rate = record.LittleEndian(4);
    if (const std::uint8_t key = record.Byte(); key < kKeyCount) sample.root_key = key;
    sample.correction_cents = static_cast<std::int8_t>(record.Byte());
    record.Take(2);  // the other side of a stereo pair, which has a zone of its own
    const std::uint32_t type = record.LittleEndian(2);
    // An empty header still takes up its place in the list, so that the zones' sample numbers stay
    // right.
    if (type & kInCardMemory || sample.rate == 0) return {};

    // A compressed sample is placed in bytes, and its loop counts from its own start.
    sample.compressed = type & kCompressed;
    // In 64 bits, so doubling a 32-bit position cannot overflow. Frame 1000 of plain samples is
    // byte 2000.
    const std::uint64_t unit = sample.compressed ? 1 : sizeof(std::int16_t);
    sample.first_byte = start * unit;
    sample.end_byte = end * unit;
    if (!sample.compressed) {
        // Loops become relative to the sample: with a start of 1000, a loop at 1500 begins at 500.
        // The result is negative if the loop lies before the start.
        sample.loop_start -= start;
        sample.loop_end -= start;
    }
    return sample;
}

}  // namespace

std::optional<FontIndex> ParseFontIndex(std::string_view chunks) {
    const Table samples(chunks, "shdr", 46);
    const Level instruments{.headers = {chunks, "inst", 22},
                            .first_bag = kNameSize,
                            .bags = {chunks, "ibag", 4},
                            .generators = {chunks, "igen", 4},
                            .modulators = {chunks, "imod", 10},
                            .target = kSample,
                            .target_count = samples.Items(),
                            .defaults = DefaultAmounts()};
    // Comes after the instruments, whose number limits its targets. The defaults are zeros because
    // a preset's amounts are added to the instrument's: a second default cutoff would make 27000
    // of 13500.
    const Level presets{.headers = {chunks, "phdr", 38},
                        .first_bag = kNameSize + 4,
                        .bags = {chunks, "pbag", 4},
                        .generators = {chunks, "pgen", 4},
                        .modulators = {chunks, "pmod", 10},
                        .target = kInstrument,
                        .target_count = instruments.headers.Items(),
                        .defaults = {}};
    if (samples.Items() == 0 || !instruments.IsSound() || !presets.IsSound()) return std::nullopt;

    FontIndex font;
    for (std::size_t i = 0; i < samples.Items(); ++i)
        font.samples.push_back(ReadSampleHeader(samples.At(i, kNameSize)));
    // Instruments without zones are kept too, since presets refer to them by position.
    for (std::size_t i = 0; i < instruments.headers.Items(); ++i) font.instruments.push_back(ReadZones(instruments, i));
    for (std::size_t i = 0; i < presets.headers.Items(); ++i) {
        const int program = presets.headers.Word(i, kNameSize);
        const int bank = presets.headers.Word(i, kNameSize + 2);
        ZoneList preset = ReadZones(presets, i);
        // An empty preset is left out so that FindPreset can fall back to another. Of two with the
        // same bank and program, the first stays.
        if (!preset.zones.empty()) font.presets.try_emplace({bank, program}, std::move(preset));
    }
    if (font.presets.empty()) return std::nullopt;
    return font;
}

}  // namespace sound::midi
