#include "platform/sound/midi/font_index.h"

namespace sound::midi {
namespace {

constexpr int kDrumBank = 128;
// Far above what real fonts need. They bound the work that one note can cause.
constexpr std::size_t kMaxLayers = 32;
constexpr std::size_t kMaxZonesSearched = 16384;

// A missing variation falls back to the plain instrument, and that to the font's first. A missing kit falls back to the
// first of its family of eight, then to the font's first kit; never to a melodic instrument, nor the other way round.
const ZoneList* FindPreset(const FontIndex& font, const Patch& patch) {
    const int plainBank = patch.drums ? kDrumBank : 0;
    const std::pair<int, int> choices[] = {
        {patch.drums ? kDrumBank : patch.bank, patch.program},
        {plainBank, patch.drums ? patch.program / 8 * 8 : patch.program},
    };
    for (const auto& choice : choices) {
        if (const auto found = font.presets.find(choice); found != font.presets.end()) return &found->second;
    }
    const auto first = font.presets.lower_bound({plainBank, 0});
    if (first == font.presets.end() || (first->first.first >= kDrumBank) != patch.drums) return nullptr;
    return &first->second;
}

bool InRange(std::int16_t range, int value) { return value >= (range & 0xFF) && value <= (range >> 8 & 0xFF); }

bool Covers(const Zone& zone, const Note& note) {
    return InRange(zone.amounts[kKeyRange], note.key) && InRange(zone.amounts[kVelocityRange], note.velocity);
}

// The same for a note however often the song is played or sought, and evenly spread.
float Draw(const Note& note) {
    std::uint64_t mixed = note.serial * 0x9E3779B97F4A7C15ull;
    mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ mixed >> 27) * 0x94D049BB133111EBull;
    return static_cast<float>((mixed ^ mixed >> 31) >> 40) / static_cast<float>(1 << 24);
}

bool Plays(const RegionRules& rules, const Note& note, Trigger trigger) {
    if (trigger == Trigger::kAny) return true;
    if (rules.on_release != (trigger == Trigger::kRelease)) return false;
    const float draw = Draw(note);
    return draw >= rules.random_low && draw < rules.random_high &&
           note.repeats % rules.sequence_length + 1 == rules.sequence_position;
}

}  // namespace

// Within an instrument or a preset, modulators override one another; the preset's then add to the instrument's.
std::vector<Modulator> Layer::Modulators() const {
    std::vector<Modulator> modulators = DefaultModulators();
    OverrideModulators(modulators, instrument.global_modulators);
    OverrideModulators(modulators, instrument_zone.modulators);
    std::vector<Modulator> added = preset.global_modulators;
    OverrideModulators(added, preset_zone.modulators);
    modulators.insert(modulators.end(), added.begin(), added.end());
    return modulators;
}

std::vector<Layer> FindLayers(const FontIndex& font, const Note& note, Trigger trigger) {
    std::vector<Layer> layers;
    const ZoneList* preset = FindPreset(font, note.patch);
    if (!preset) return layers;
    std::size_t searched = 0;
    for (const Zone& presetZone : preset->zones) {
        if (++searched > kMaxZonesSearched) break;
        if (!Covers(presetZone, note)) continue;
        const ZoneList& instrument = font.instruments[presetZone.target];
        for (const Zone& zone : instrument.zones) {
            if (++searched > kMaxZonesSearched || layers.size() == kMaxLayers) return layers;
            if (Covers(zone, note) && Plays(zone.rules, note, trigger))
                layers.push_back({*preset, presetZone, instrument, zone, font.samples[zone.target]});
        }
    }
    return layers;
}

}  // namespace sound::midi
