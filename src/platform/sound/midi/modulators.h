// Modulators let velocity, key and controllers move a voice's generators.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/sound/midi/generators.h"
#include "platform/sound/midi/midi_channel.h"

namespace sound::midi {

struct Modulator {
    std::uint16_t source = 0;       // coded as in the file
    std::uint16_t destination = 0;  // below kGeneratorCount
    std::int16_t amount = 0;
    std::uint16_t amount_source = 0;
    bool absolute = false;
};

struct ModulatorInputs {
    const MidiChannel& channel;
    int key;
    int velocity;
};

// Those that every instrument starts with.
std::vector<Modulator> DefaultModulators();
// Each of `overrides` replaces the modulator with the same sources and destination, or else joins the others.
void OverrideModulators(std::vector<Modulator>& modulators, std::span<const Modulator> overrides);
void ApplyModulators(std::span<const Modulator> modulators, const ModulatorInputs& inputs, GeneratorValues& values);

// From 0..1 to 0..1, quick at first: an amplitude's level on a scale of 96 dB.
float Convex(float value);

}  // namespace sound::midi
