// Generators are the numbers by which a SoundFont describes a sound.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace sound::midi {

// Numbered as in the file. Pitches and frequencies are in cents, times in timecents, levels in centibels.
enum Generator : std::uint16_t {
    kStartOffset = 0,
    kEndOffset = 1,
    kLoopStartOffset = 2,
    kLoopEndOffset = 3,
    kStartCoarseOffset = 4,
    kModLfoToPitch = 5,
    kVibratoToPitch = 6,
    kModEnvelopeToPitch = 7,
    kFilterCutoff = 8,
    kFilterResonance = 9,
    kModLfoToCutoff = 10,
    kModEnvelopeToCutoff = 11,
    kEndCoarseOffset = 12,
    kModLfoToVolume = 13,
    kPan = 17,  // -500 is left, 500 right
    kModLfoDelay = 21,
    kModLfoFrequency = 22,
    kVibratoDelay = 23,
    kVibratoFrequency = 24,
    kModEnvelope = 25,     // the first of its EnvelopeGenerators
    kVolumeEnvelope = 33,  // likewise
    kInstrument = 41,
    kKeyRange = 43,
    kVelocityRange = 44,
    kLoopStartCoarseOffset = 45,
    kFixedKey = 46,
    kFixedVelocity = 47,
    kAttenuation = 48,
    kLoopEndCoarseOffset = 50,
    kCoarseTune = 51,  // semitones
    kFineTune = 52,
    kSample = 53,
    kSampleMode = 54,
    kScaleTuning = 56,  // cents a key
    kExclusiveClass = 57,
    kRootKey = 58,
    kGeneratorCount = 59,
};

enum EnvelopeGenerator { kDelay, kAttack, kHold, kDecay, kSustain, kRelease, kKeyToHold, kKeyToDecay };

// What a zone of a font holds.
using GeneratorAmounts = std::array<std::int16_t, kGeneratorCount>;
// What a voice plays by: the sum of its zones and modulators.
using GeneratorValues = std::array<float, kGeneratorCount>;

// What an instrument's zone holds where it says nothing.
GeneratorAmounts DefaultAmounts();
// A preset adds to its instruments' amounts, except to those that concern the sample itself.
GeneratorValues CombineAmounts(const GeneratorAmounts& instrument, const GeneratorAmounts& preset);
void ClampToRanges(GeneratorValues& values);

inline float CentsToRatio(float cents) { return std::exp2(cents / 1200); }
inline float CentsToHertz(float cents) { return 440 * CentsToRatio(cents - 6900); }
inline float TimecentsToSeconds(float timecents) { return CentsToRatio(timecents); }
inline float AttenuationToGain(float centibels) { return std::exp2(centibels * (-3.321928f / 200)); }

}  // namespace sound::midi
