// A SoundFont without its samples: presets are made of zones that name instruments, and instruments of zones that name
// samples.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sound/midi/filter.h"
#include "platform/sound/midi/generators.h"
#include "platform/sound/midi/modulators.h"
#include "platform/sound/midi/performance.h"

namespace sound::midi {

struct SampleHeader {
    // Where the sample lies in the font's sample data.
    std::uint64_t first_byte = 0;
    std::uint64_t end_byte = 0;
    // In frames from the sample's start. Like the above, they may be nonsense.
    std::int64_t loop_start = 0;
    std::int64_t loop_end = 0;
    std::uint32_t rate = 0;  // 0 where the sample's own file says
    int root_key = 60;
    int correction_cents = 0;
    bool compressed = false;  // Ogg Vorbis or a file of its own to decode, else 16 bits a frame
};

// What an SFZ region does to an envelope beyond the generators: the share of its peak from which the attack rises,
// and what a velocity of 127 adds to each stage, in the order of EnvelopeGenerator: to the times in seconds, to the
// sustain as a share of the peak. Less velocity adds in proportion.
struct EnvelopeShape {
    float start = 0;
    std::array<float, kRelease + 1> by_velocity{};
};

// What an SFZ region asks beyond the generators. The zones of an SF2 or SF3 file keep these defaults.
struct RegionRules {
    bool on_release = false;  // sounds when its key is let go, rather than when it is struck
    bool one_shot = false;    // plays to its end whatever the key does
    // Without a stated loop mode, a region loops when its sample has a loop.
    bool loops_if_sample_does = false;
    float random_low = 0;  // of a number in [0, 1) drawn for each note
    float random_high = 1;
    std::uint32_t sequence_length = 1;  // of a round robin
    std::uint32_t sequence_position = 1;
    // A voice of `group` ends those whose `off_by` it is. None of them is the exclusive class.
    std::optional<std::int64_t> group;
    std::optional<std::int64_t> off_by;
    FilterKind filter = FilterKind::kLowPass;
    float gain = 1;
    // By velocity, a factor that stands for the usual fall of the attenuation with velocity; none, or 128.
    std::vector<float> velocity_curve;
    // Of a stereo sample: 1 as it was made, 0 both channels in the middle, -1 the two swapped.
    float width = 1;
    EnvelopeShape volume_envelope;
    EnvelopeShape mod_envelope;
    // Seconds in which an LFO grows to its depth once its delay is over.
    float vibrato_fade = 0;
    float mod_lfo_fade = 0;
    // In frames of the sample, past its last frame; none where the sample decides.
    std::optional<std::int64_t> end;
    std::optional<std::int64_t> loop_start;
    std::optional<std::int64_t> loop_end;
};

struct Zone {
    GeneratorAmounts amounts{};  // with those of the global zone, or the defaults
    std::vector<Modulator> modulators;
    std::uint16_t target = 0;  // an instrument or a sample, known to exist
    RegionRules rules{};
};

// A preset or an instrument.
struct ZoneList {
    std::vector<Modulator> global_modulators;
    std::vector<Zone> zones;
};

// One sample that a note plays, and the way to it.
struct Layer {
    const ZoneList& preset;
    const Zone& preset_zone;
    const ZoneList& instrument;
    const Zone& instrument_zone;
    const SampleHeader& sample;

    std::size_t SampleNumber() const { return instrument_zone.target; }
    GeneratorValues Values() const { return CombineAmounts(instrument_zone.amounts, preset_zone.amounts); }
    std::vector<Modulator> Modulators() const;
};

struct FontIndex {
    std::map<std::pair<int, int>, ZoneList> presets;  // by bank and program
    std::vector<ZoneList> instruments;
    std::vector<SampleHeader> samples;
    bool has_release_zones = false;
};

// `chunks` is the content of the font's "pdta" list. None when its tables do not fit together or hold no preset.
std::optional<FontIndex> ParseFontIndex(std::string_view chunks);

enum class Trigger {
    kStrike,
    kRelease,
    kAny,  // whatever the note might play, by any draw and in any turn
};

// What the note plays, by the preset that comes closest to its patch.
std::vector<Layer> FindLayers(const FontIndex& font, const Note& note, Trigger trigger = Trigger::kStrike);

}  // namespace sound::midi
