/*
 * Computes how far velocity, key and controllers move a voice's generators. ApplyModulators reads
 * each modulator's source through ReadSource, which fetches the input, scales it and bends it by a
 * curve, then multiplies by the amount and an optional second source and adds the result to the
 * generator. A list is built beforehand from the defaults, with OverrideModulators laying a font's
 * own over them.
 */
#include "platform/sound/midi/modulators.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sound::midi {
namespace {

// A source is an input, these flags and a curve.
enum : std::uint16_t {
    kNoInput = 0,
    kVelocityInput = 2,
    kKeyInput = 3,
    kKeyPressureInput = 10,
    kPressureInput = 13,
    kPitchWheelInput = 14,
    kBendRangeInput = 16,
    kInputMask = 0x7F,

    kIsController = 0x80,
    kFalling = 0x100,
    kBipolar = 0x200,

    kLinear = 0,
    kConcave = 0x400,
    kConvex = 0x800,
    kSwitch = 0xC00,
    kCurveMask = 0xFC00,
};

// Volume, controller 7, becomes 0x87.
constexpr std::uint16_t FromController(Controller number) { return std::uint16_t{kIsController} | number; }

// Velocity to cutoff is left out: the standard's editions disagree about it, and fonts that want it bring their own.
constexpr Modulator kDefaults[] = {
    {kVelocityInput | kFalling | kConcave, kAttenuation, 960},
    {FromController(kVolume) | kFalling | kConcave, kAttenuation, 960},
    {FromController(kExpression) | kFalling | kConcave, kAttenuation, 960},
    {FromController(kPanPosition) | kBipolar, kPan, 500},
    {FromController(kModulationWheel), kVibratoToPitch, 50},
    {kPressureInput, kVibratoToPitch, 50},
    {kPitchWheelInput | kBipolar, kFineTune, 12700, kBendRangeInput},
};

// From 0 to 127; none for an input that we do not know.
std::optional<float> ReadInput(std::uint16_t source, const ModulatorInputs& inputs) {
    const MidiChannel& channel = inputs.channel;
    // This flag has to be tested first, since the same low bits name a controller with it and
    // another input without it.
    if (source & kIsController) return channel.ControllerValue(source & kInputMask);
    switch (source & kInputMask) {
        case kVelocityInput:
            return inputs.velocity;
        case kKeyInput:
            return inputs.key;
        case kKeyPressureInput:
            return channel.KeyPressure(inputs.key);
        case kPressureInput:
            return channel.Pressure();
        case kPitchWheelInput:
            // The 14-bit wheel comes down to the common scale: its centre, 8192, becomes 64.
            return static_cast<float>(channel.PitchWheel()) / 128;
        case kBendRangeInput:
            // The range is in semitones and is later divided by 127 like any input. With the
            // wheel's amount of 12700 that makes 100 cents a semitone, so a range of 2 bends by up
            // to about 200 cents.
            return channel.BendSemitones();
        default:
            return std::nullopt;
    }
}

float Bend(int curve, float value) {
    // Concave is convex turned half round, slow at first and steep at the end. Both still run from
    // 0 to 1.
    if (curve == kConcave) return 1 - Convex(1 - value);
    if (curve == kConvex) return Convex(value);
    // Curve bits that match no known shape give 0, so such a modulator adds nothing.
    return curve == kLinear ? value : 0;
}

// From 0 to 1, or from -1 to 1 when it is bipolar.
float ReadSource(std::uint16_t source, const ModulatorInputs& inputs) {
    const std::optional<float> input = ReadInput(source, inputs);
    if (!input) return 0;
    const int curve = source & kCurveMask;
    const bool falling = source & kFalling;
    // The switch turns on at 64, and falling swaps the two sides. Off is 0, or -1 when bipolar.
    if (curve == kSwitch) return (*input >= 64) != falling ? 1.0f : source & kBipolar ? -1.0f : 0.0f;
    if (source & kBipolar) {
        const float value = (falling ? 64 - *input : *input - 64) / 64;
        // The curves only take 0 to 1, so the distance from the middle is bent and its sign put
        // back afterwards.
        return std::copysign(Bend(curve, std::abs(value)), value);
    }
    // For the default volume modulator, a volume of 100 gives 27 / 127, about 0.213. The concave
    // curve makes that 0.043, and 960 times this is about 41.5 centibels of attenuation.
    return Bend(curve, (falling ? 127 - *input : *input) / 127);
}

}  // namespace

std::vector<Modulator> DefaultModulators() { return {std::begin(kDefaults), std::end(kDefaults)}; }

void OverrideModulators(std::vector<Modulator>& modulators, std::span<const Modulator> overrides) {
    for (const Modulator& added : overrides) {
        // The amount is not compared, so a font can silence a default by repeating it with an
        // amount of 0. A modulator that comes twice in the overrides counts once, with its last
        // amount.
        const auto same = std::find_if(modulators.begin(), modulators.end(), [&](const Modulator& old) {
            return old.source == added.source && old.destination == added.destination &&
                   old.amount_source == added.amount_source;
        });
        (same == modulators.end() ? modulators.emplace_back() : *same) = added;
    }
}

void ApplyModulators(std::span<const Modulator> modulators, const ModulatorInputs& inputs, GeneratorValues& values) {
    for (const Modulator& modulator : modulators) {
        float value = modulator.amount * ReadSource(modulator.source, inputs);
        // Without a second source the amount counts in full. ReadSource would give 0 for it and
        // cancel the modulator.
        const bool scaled = (modulator.amount_source & (kInputMask | kIsController)) != kNoInput;
        if (scaled) value *= ReadSource(modulator.amount_source, inputs);
        values[modulator.destination] += modulator.absolute ? std::abs(value) : value;
    }
}

// The logarithm has no value at 0, hence the test. An input of 0.5 gives about 0.87, and anything
// below about 0.004 gives 0.
float Convex(float value) { return value <= 0 ? 0 : std::clamp(1 + 40.0f / 96 * std::log10(value), 0.0f, 1.0f); }

}  // namespace sound::midi
