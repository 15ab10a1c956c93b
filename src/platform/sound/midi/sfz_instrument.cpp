/*
 * Translates the opcodes of SFZ regions into the zones, generator amounts and modulators of a
 * SoundFont-like index, so that one synthesiser can play both. A region that can sound and whose
 * sample exists becomes a zone of a single instrument. Its opcodes are read through a thin view
 * that supplies defaults and limits, and the results are converted to SoundFont units such as
 * timecents and centibels. What those units cannot express goes into the zone's rules, which have
 * to be filled before the amounts and the modulators, since both read them.
 */
#include "platform/sound/midi/sfz_instrument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace sound::midi {
namespace {

// Zones refer to samples by 16-bit numbers.
constexpr std::size_t kMaxSamples = std::numeric_limits<std::uint16_t>::max();
constexpr double kLfoBaseHertz = 8.176;  // 0 cents, which is also the lowest key
// Bounds a frame number before it is cast from double; a power of two this small is exact in a
// double and leaves room to add one.
constexpr std::int64_t kMaxFrame = std::int64_t{1} << 40;

// std::from_chars takes no leading plus, so it is removed first. Text after the number is ignored:
// "12abc" gives 12. Infinity and NaN do parse, and are refused here because the clamps and integer
// casts that follow need finite values.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A view of one region's opcodes. It keeps a reference, and the texts it returns point into the
// map, so the map must outlive both. A number that is missing and one that does not parse look the
// same to callers: both give the default.
class Region {
public:
    explicit Region(const SfzOpcodes& opcodes) : opcodes_(opcodes) {}

    std::optional<std::string_view> Text(std::string_view name) const {
        const auto found = opcodes_.find(name);
        if (found == opcodes_.end()) return std::nullopt;
        return found->second;
    }
    std::optional<double> Number(std::string_view name) const {
        const auto text = Text(name);
        return text ? ParseNumber(*text) : std::nullopt;
    }
    double Number(std::string_view name, double otherwise, double lowest, double highest) const {
        return std::clamp(Number(name).value_or(otherwise), lowest, highest);
    }
    // Note names are tried first, then plain numbers, so "c4" and "60" both give 60. The result
    // may lie outside 0 to 127; callers deal with that.
    std::optional<double> Key(std::string_view name) const {
        const auto text = Text(name);
        if (!text) return std::nullopt;
        if (const auto key = ParseSfzKey(*text)) return *key;
        return ParseNumber(*text);
    }
    // Each opcode whose name starts with `prefix`, by what follows it.
    template <typename Visit>
    void ForEachWith(std::string_view prefix, const Visit& visit) const {
        // The map is sorted, so the names that share a prefix stand together and the walk can stop
        // at the first that lacks it.
        for (auto found = opcodes_.lower_bound(prefix); found != opcodes_.end() && found->first.starts_with(prefix);
             ++found) {
            visit(std::string_view(found->first).substr(prefix.size()), found->second);
        }
    }

private:
    const SfzOpcodes& opcodes_;
};

// Clamping comes before rounding, so that the cast to 16 bits cannot overflow.
std::int16_t Amount(double value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

// Timecents are 1200 times the base-2 logarithm of the seconds: 1 s gives 0, 2 s gives 1200 and
// half a second -1200. Zero has no logarithm, so a millisecond or less becomes the shortest time,
// -12000.
std::int16_t Timecents(double seconds) {
    constexpr double kShortest = 0.001;
    return Amount(seconds <= kShortest ? -12000 : std::clamp(1200 * std::log2(seconds), -12000.0, 8000.0));
}

// Cents above `base`, 1200 to the octave: twice the base gives 1200. Zero hertz has no logarithm
// and takes the lowest value, -16000.
std::int16_t HertzToCents(double hertz, double base) {
    return Amount(hertz <= 0 ? -16000 : std::clamp(1200 * std::log2(hertz / base), -16000.0, 16000.0));
}

// Packs the high end into the upper byte and the low end into the lower: 36 to 60 gives 60 * 256 +
// 36 = 15396. Both must already lie within 0 to 127, or they would spill into each other or the
// sign.
std::int16_t Range(double low, double high) {
    return static_cast<std::int16_t>(static_cast<int>(high) << 8 | static_cast<int>(low));
}

// A range of keys or velocities that something can fall in; none when nothing can.
std::optional<std::int16_t> ReachableRange(std::optional<double> low, std::optional<double> high, double lowest) {
    // A missing end leaves that side open. For velocities `lowest` is 1, so a region with hivel=0
    // is unreachable, while for keys 0 is a valid end. An end that lies outside is cut off only
    // after the tests: keys -1 to 10 become 0 to 10, but a high key of -1 leaves nothing.
    const double from = low.value_or(lowest), to = high.value_or(127);
    if (from > 127 || to < lowest || from > to) return std::nullopt;
    return Range(std::max(from, 0.0), std::min(to, 127.0));
}

// A delay, attack, hold, decay, sustain and release, in the order of the generators.
void SetEnvelope(const Region& region, std::string_view prefix, int first, bool isVolume, GeneratorAmounts& amounts,
                 EnvelopeShape& shape) {
    const auto number = [&](std::string_view name, double otherwise, double lowest, double highest) {
        return region.Number(std::string(prefix) + std::string(name), otherwise, lowest, highest);
    };
    const auto seconds = [&](std::string_view stage) { return Timecents(number(stage, 0, 0, 100)); };
    amounts[first + kDelay] = seconds("delay");
    amounts[first + kAttack] = seconds("attack");
    amounts[first + kHold] = seconds("hold");
    amounts[first + kDecay] = seconds("decay");
    amounts[first + kRelease] = seconds("release");
    // A volume sustain of 50 % is -200 * log10(0.5), about 60 centibels down; 0 % would be
    // infinitely far down and is set to 1000. For the other envelope the amount is the drop from
    // the peak in tenths of a percent, so 70 % gives 300.
    const double sustain = number("sustain", 100, 0, 100);
    // The volume's sustain is a level in centibels, the other envelope's a share of its peak.
    amounts[first + kSustain] = isVolume
                                    ? Amount(sustain <= 0 ? 1000 : std::min(-200 * std::log10(sustain / 100), 1000.0))
                                    : Amount((100 - sustain) * 10);

    shape.start = static_cast<float>(number("start", 0, 0, 100) / 100);
    static constexpr std::pair<EnvelopeGenerator, std::string_view> kByVelocity[] = {{kDelay, "vel2delay"},
                                                                                     {kAttack, "vel2attack"},
                                                                                     {kHold, "vel2hold"},
                                                                                     {kDecay, "vel2decay"},
                                                                                     {kRelease, "vel2release"}};
    for (const auto& [stage, name] : kByVelocity)
        shape.by_velocity[stage] = static_cast<float>(number(name, 0, -100, 100));
    // Sustain changes by a share of the level, hence the division by 100; the other stages change
    // by seconds and are stored as they are.
    shape.by_velocity[kSustain] = static_cast<float>(number("vel2sustain", 0, -100, 100) / 100);
}

// The synthesiser has one envelope and one LFO for what an SFZ region moves by two of each; the one that moves
// something gives its times.
std::string_view Leading(const Region& region, std::string_view first, std::string_view second) {
    // An envelope or LFO counts as moving something when its depth, fixed or by velocity, is not
    // zero. The second prefix wins only if it alone moves; when both do, the first one's times
    // serve for both.
    const auto moves = [&](std::string_view prefix) {
        return region.Number(std::string(prefix) + "depth").value_or(0) != 0 ||
               region.Number(std::string(prefix) + "vel2depth").value_or(0) != 0;
    };
    return moves(first) || !moves(second) ? first : second;
}

// Gives the fade in seconds.
float SetLfo(const Region& region, std::string_view prefix, Generator delay, Generator frequency,
             GeneratorAmounts& amounts) {
    amounts[delay] = Timecents(region.Number(std::string(prefix) + "delay", 0, 0, 20));
    amounts[frequency] = HertzToCents(region.Number(std::string(prefix) + "freq", 0, 0, 100), kLfoBaseHertz);
    return static_cast<float>(region.Number(std::string(prefix) + "fade", 0, 0, 100));
}

// The points that amp_velcurve_N gives, joined by straight lines; velocity 0 is silent and 127 full unless they say
// otherwise. None without a point.
std::vector<float> VelocityCurve(const Region& region) {
    std::map<int, float> points;
    region.ForEachWith("amp_velcurve_", [&](std::string_view number, std::string_view value) {
        int velocity = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), velocity);
        const auto gain = ParseNumber(value);
        if (error == std::errc() && end == number.data() + number.size() && velocity >= 0 && velocity < 128 && gain)
            points[velocity] = static_cast<float>(std::clamp(*gain, 0.0, 1.0));
    });
    // An empty curve tells Modulators() to let amp_veltrack shape the volume instead.
    if (points.empty()) return {};
    points.try_emplace(0, 0.0f);
    points.try_emplace(127, 1.0f);
    std::vector<float> curve(128);
    // With both ends filled in there are at least two points, and as map keys they differ, so the
    // division is never by zero. With only amp_velcurve_64=0.5 given, velocity 32 gets 0 + 32/64 *
    // 0.5 = 0.25. A point shared by two lines is written twice with the same value.
    for (auto point = points.begin(), next = std::next(point); next != points.end(); point = next++) {
        for (int velocity = point->first; velocity <= next->first; ++velocity) {
            const auto share =
                static_cast<float>(velocity - point->first) / static_cast<float>(next->first - point->first);
            curve[velocity] = point->second + share * (next->second - point->second);
        }
    }
    return curve;
}

// Velocity moves the volume by the square of its share at 100 %, which is also a SoundFont's default. Unlike a
// SoundFont, an instrument has no vibrato from the modulation wheel or the pressure unless it says so.
std::vector<Modulator> Modulators(const Region& region, const RegionRules& rules) {
    // Bits of a SoundFont modulator source: the low seven number the input, 0x80 marks it as a
    // MIDI controller, 0x100 makes it fall from full to none, and 0x400 bends it to a concave
    // curve.
    constexpr std::uint16_t kVelocity = 2, kFalling = 0x100, kConcave = 0x400, kPressure = 13, kController = 0x80;
    std::vector<Modulator> modulators = {{kController | kModulationWheel, kVibratoToPitch, 0},
                                         {kPressure, kVibratoToPitch, 0}};
    // A curve of the region's own stands for the fall.
    const double amplitude = rules.velocity_curve.empty() ? region.Number("amp_veltrack", 100, -100, 100) : 0;
    // At 100 % the softest notes lose 960 centibels, and at 50 % 480. With a curve of the region's
    // own this is 0, but the modulator is still added, so that it replaces the SoundFont default
    // of the same source and target.
    const auto fullRange = static_cast<std::int16_t>(std::lround(9.6 * std::abs(amplitude)));
    if (amplitude >= 0) {
        modulators.push_back({kVelocity | kFalling | kConcave, kAttenuation, fullRange});
    } else {
        // A negative track makes loud notes the quieter ones. The falling modulator is kept at 0
        // to cancel the default, and a rising one carries the attenuation.
        modulators.push_back({kVelocity | kFalling | kConcave, kAttenuation, 0});
        modulators.push_back({kVelocity | kConcave, kAttenuation, fullRange});
    }
    if (const auto cents = region.Number("fil_veltrack")) {
        modulators.push_back({kVelocity, kFilterCutoff, Amount(std::clamp(*cents, -9600.0, 9600.0))});
    }
    for (const auto& [name, target] :
         {std::pair{"pitcheg_vel2depth", kModEnvelopeToPitch}, std::pair{"fileg_vel2depth", kModEnvelopeToCutoff}}) {
        if (const auto cents = region.Number(name))
            modulators.push_back({kVelocity, target, Amount(std::clamp(*cents, -12000.0, 12000.0))});
    }
    return modulators;
}

// Collects what generators have no place for. The envelope shapes and LFO fades are left for
// Amounts() to fill in.
RegionRules Rules(const Region& region) {
    RegionRules rules;
    const std::string_view trigger = region.Text("trigger").value_or("attack");
    rules.on_release = trigger == "release" || trigger == "release_key";
    const std::string_view mode = region.Text("loop_mode").value_or("");
    // A release has no key to wait for, so it plays its sample once.
    rules.one_shot = rules.on_release || mode == "one_shot";
    // The file's own loop counts only when the region names no loop_mode; any mode that is given,
    // even an unknown one, switches this off.
    rules.loops_if_sample_does = mode.empty() && !rules.on_release;
    rules.random_low = static_cast<float>(region.Number("lorand", 0, 0, 1));
    rules.random_high = static_cast<float>(region.Number("hirand", 1, 0, 1));
    // Length and position are at least 1, so a region without these opcodes is the sole step of
    // its sequence.
    rules.sequence_length = static_cast<std::uint32_t>(region.Number("seq_length", 1, 1, 1 << 20));
    rules.sequence_position = static_cast<std::uint32_t>(region.Number("seq_position", 1, 1, 1 << 20));
    // Doubles hold whole numbers exactly up to this bound, so distinct groups within it stay
    // distinct.
    rules.group = static_cast<std::int64_t>(region.Number("group", 0, -1e15, 1e15));
    rules.off_by = static_cast<std::int64_t>(region.Number("off_by", 0, -1e15, 1e15));
    const std::string_view filter = region.Text("fil_type").value_or("lpf_2p");
    if (region.Number("cutoff")) {
        rules.filter = filter.starts_with("hpf") ? FilterKind::kHighPass
                       : filter == "lpf_1p"      ? FilterKind::kOnePoleLowPass
                                                 : FilterKind::kLowPass;
    }
    // A voice's attenuation cannot go below none, so what lifts it is a gain.
    rules.gain = static_cast<float>(std::pow(10, region.Number("volume", 0, 0, 24) / 20));
    rules.velocity_curve = VelocityCurve(region);
    rules.width = static_cast<float>(region.Number("width", 100, -100, 100) / 100);
    // The file's end and loop end are its last frames.
    const auto frame = [&](std::string_view name, int past) -> std::optional<std::int64_t> {
        const auto number = region.Number(name);
        if (!number) return std::nullopt;
        return static_cast<std::int64_t>(std::clamp(*number, 0.0, static_cast<double>(kMaxFrame))) + past;
    };
    // `past` turns a last frame into the end past it: end=999 gives 1000. The loop's start is
    // already its first frame and stays as it is.
    rules.end = frame("end", 1);
    rules.loop_start = frame("loop_start", 0);
    rules.loop_end = frame("loop_end", 1);
    return rules;
}

// Sets what the rules hold of the envelopes and LFOs.
GeneratorAmounts Amounts(const Region& region, RegionRules& rules) {
    GeneratorAmounts amounts = DefaultAmounts();
    amounts[kRootKey] = Amount(region.Key("pitch_keycenter").value_or(60));
    // A root key off the keyboard falls back to middle C, as a missing one does, rather than to
    // the nearest key.
    if (amounts[kRootKey] < 0 || amounts[kRootKey] > 127) amounts[kRootKey] = 60;
    amounts[kScaleTuning] = Amount(region.Number("pitch_keytrack", 100, -1200, 1200));
    amounts[kCoarseTune] = Amount(region.Number("transpose", 0, -120, 120));
    amounts[kFineTune] = Amount(region.Number("tune", 0, -9600, 9600));
    // SoundFont pan runs from -500 to 500, in tenths of a percent.
    amounts[kPan] = Amount(region.Number("pan", 0, -100, 100) * 5);
    // In centibels, of which a voice hears 0.4 as a SoundFont's do. Tremolo may take it back.
    amounts[kAttenuation] = Amount(region.Number("volume", 0, -144, 0) * -10 / 0.4);

    const auto mode = region.Text("loop_mode").value_or("");
    // SoundFont sample modes: 1 loops throughout, 3 loops until the key is released, 0 plays
    // without a loop. Release regions get 0 whatever loop_mode says.
    amounts[kSampleMode] = rules.on_release ? 0 : mode == "loop_continuous" ? 1 : mode == "loop_sustain" ? 3 : 0;
    const double offset = region.Number("offset", 0, 0, static_cast<double>(kMaxFrame >> 10));
    // The offset is split because an amount has 16 bits: 100000 becomes 3 coarse steps of 32768
    // and 1696 single frames.
    amounts[kStartOffset] = Amount(std::fmod(offset, 32768));
    amounts[kStartCoarseOffset] = Amount(std::floor(offset / 32768));

    SetEnvelope(region, "ampeg_", kVolumeEnvelope, true, amounts, rules.volume_envelope);
    // The pitch and filter envelopes share the times set here but keep depths of their own.
    SetEnvelope(region, Leading(region, "pitcheg_", "fileg_"), kModEnvelope, false, amounts, rules.mod_envelope);
    amounts[kModEnvelopeToPitch] = Amount(region.Number("pitcheg_depth", 0, -12000, 12000));
    amounts[kModEnvelopeToCutoff] = Amount(region.Number("fileg_depth", 0, -12000, 12000));

    rules.vibrato_fade = SetLfo(region, "pitchlfo_", kVibratoDelay, kVibratoFrequency, amounts);
    amounts[kVibratoToPitch] = Amount(region.Number("pitchlfo_depth", 0, -12000, 12000));
    rules.mod_lfo_fade = SetLfo(region, Leading(region, "amplfo_", "fillfo_"), kModLfoDelay, kModLfoFrequency, amounts);
    amounts[kModLfoToVolume] = Amount(region.Number("amplfo_depth", 0, -96, 96) * 10);
    amounts[kModLfoToCutoff] = Amount(region.Number("fillfo_depth", 0, -12000, 12000));

    // Without a cutoff the default amount stays, matching Rules(), which then picks no filter kind
    // either.
    if (const auto cutoff = region.Number("cutoff")) amounts[kFilterCutoff] = HertzToCents(*cutoff, kLfoBaseHertz);
    amounts[kFilterResonance] = Amount(region.Number("resonance", 0, 0, 96) * 10);
    return amounts;
}

// The two texts are joined as they stand, with no slash put between them: default_path "Drums\"
// and sample "kick.wav" give "Drums/kick.wav". Unifying the slashes also lets both spellings of a
// path share one sample number.
std::string SampleName(const Region& region) {
    std::string name(region.Text("default_path").value_or(""));
    name += region.Text("sample").value_or("");
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

}  // namespace

// Middle C is c4: 0 + 12 * (4 + 1) = 60. Likewise "a#3" is 10 + 48 = 58, and so is "bb3", whose
// second b is the flat. An octave is required and nothing may follow it. Names at the edges can
// leave the MIDI range: "cb-1" is -1 and "g#9" is 128.
std::optional<int> ParseSfzKey(std::string_view text) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a to g
    if (text.empty()) return std::nullopt;
    // Setting this bit lowers a capital letter and leaves digits alone, so a plain number is
    // turned away here.
    const char letter = static_cast<char>(text.front() | 0x20);
    if (letter < 'a' || letter > 'g') return std::nullopt;
    int key = kSteps[letter - 'a'];
    text.remove_prefix(1);
    if (text.starts_with('#')) {
        ++key;
        text.remove_prefix(1);
    } else if (text.starts_with('b')) {
        --key;
        text.remove_prefix(1);
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), octave);
    if (error != std::errc() || end != text.data() + text.size() || octave < -1 || octave > 9) return std::nullopt;
    return key + 12 * (octave + 1);
}

std::optional<SfzInstrument> BuildSfzInstrument(const std::vector<SfzOpcodes>& regions, const SfzSampleCheck& exists) {
    SfzInstrument instrument;
    ZoneList zones;
    std::map<std::string, std::uint16_t, std::less<>> numbers;
    std::map<std::string, bool, std::less<>> checked;
    for (const SfzOpcodes& opcodes : regions) {
        const Region region(opcodes);
        const auto keys = ReachableRange(region.Key("lokey"), region.Key("hikey"), 0);
        const auto velocities = ReachableRange(region.Number("lovel"), region.Number("hivel"), 1);
        const std::string name = SampleName(region);
        if (!keys || !velocities || !region.Text("sample") || name.empty()) continue;
        const auto known = checked.try_emplace(name, false);
        // The check runs once for a name, however many regions use it. This matters beyond speed,
        // as OpenSfzFont() adds up file sizes in it and would count a shared file repeatedly.
        if (known.second) known.first->second = exists(name);
        if (!known.first->second) continue;

        auto number = numbers.find(name);
        if (number == numbers.end()) {
            // When the numbers run out, regions with new samples are dropped, but those that reuse
            // a numbered sample still get their zones.
            if (numbers.size() == kMaxSamples) continue;
            number = numbers.emplace(name, static_cast<std::uint16_t>(instrument.sample_names.size())).first;
            instrument.sample_names.push_back(name);
            // `samples` and `sample_names` grow together, so one number serves for both. Being
            // marked as compressed makes SampleBank charge a failed decoding against its
            // allowance.
            instrument.index.samples.push_back({.compressed = true});
        }
        Zone& zone = zones.zones.emplace_back();
        // The order matters: Amounts() reads `on_release` and writes envelopes into the rules, and
        // Modulators() looks at the velocity curve. The ranges come after Amounts(), which would
        // overwrite them with defaults.
        zone.rules = Rules(region);
        zone.amounts = Amounts(region, zone.rules);
        zone.amounts[kKeyRange] = *keys;
        zone.amounts[kVelocityRange] = *velocities;
        zone.modulators = Modulators(region, zone.rules);
        zone.target = number->second;
        instrument.index.has_release_zones |= zone.rules.on_release;
    }
    if (zones.zones.empty()) return std::nullopt;

    constexpr std::int16_t kWholeRange = 127 << 8;
    // Preset amounts are added to the instrument's, so zeros change nothing; only the two ranges
    // have to be opened.
    GeneratorAmounts whole{};
    whole[kKeyRange] = whole[kVelocityRange] = kWholeRange;
    instrument.index.instruments.push_back(std::move(zones));
    // Program 0 is offered in the melodic bank and in 128, where SoundFonts keep drum kits. Both
    // zones point to instrument 0, the one just added.
    for (const int bank : {0, 128}) instrument.index.presets[{bank, 0}].zones.push_back({whole, {}, 0});
    return instrument;
}

}  // namespace sound::midi
