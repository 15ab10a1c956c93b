/*
 * Holds the initial amount and the limits of the generators, and combines the amounts of two
 * zones. ForEachRange is the one way through both tables, so DefaultAmounts and ClampToRanges
 * cover the same generators; those without a row start at 0 and are not limited. CombineAmounts
 * does not clamp, which leaves room to add to its values before ClampToRanges is called.
 */
#include "platform/sound/midi/generators.h"

#include <algorithm>

namespace sound::midi {
namespace {

struct Range {
    int generator;
    std::int16_t initial;
    float lowest;
    float highest;
};

constexpr std::int16_t kShortest = -12000;  // a millisecond

constexpr Range kRanges[] = {
    {kModLfoToPitch, 0, -12000, 12000},
    {kVibratoToPitch, 0, -12000, 12000},
    {kModEnvelopeToPitch, 0, -12000, 12000},
    {kFilterCutoff, 13500, -24000, 24000},  // narrowed once the envelope and the LFO have been added
    {kFilterResonance, 0, 0, 960},
    {kModLfoToCutoff, 0, -12000, 12000},
    {kModEnvelopeToCutoff, 0, -12000, 12000},
    {kModLfoToVolume, 0, -960, 960},
    {kPan, 0, -500, 500},
    {kModLfoDelay, kShortest, kShortest, 5000},
    {kModLfoFrequency, 0, -16000, 4500},
    {kVibratoDelay, kShortest, kShortest, 5000},
    {kVibratoFrequency, 0, -16000, 4500},
    {kFixedKey, -1, -1, 127},
    {kFixedVelocity, -1, -1, 127},
    {kAttenuation, 0, 0, 1440},
    {kCoarseTune, 0, -120, 120},
    {kFineTune, 0, -12800, 12800},  // takes the pitch wheel too
    {kScaleTuning, 100, -1200, 1200},
    {kRootKey, -1, -1, 127},
};

// Here `generator` is an offset from the envelope's first generator: kDecay is 28 for kModEnvelope
// and 36 for kVolumeEnvelope.
constexpr Range kEnvelopeRanges[] = {
    {kDelay, kShortest, kShortest, 5000},
    {kAttack, kShortest, kShortest, 8000},
    {kHold, kShortest, kShortest, 5000},
    {kDecay, kShortest, kShortest, 8000},
    {kSustain, 0, 0, 1000},
    {kRelease, kShortest, kShortest, 8000},
    {kKeyToHold, 0, -1200, 1200},
    {kKeyToDecay, 0, -1200, 1200},
};

// These are taken from the instrument alone. Adding would spoil them: an unset root key of -1 and
// a preset's 60 would make key 59.
constexpr Generator kInstrumentOnly[] = {
    kStartOffset,
    kEndOffset,
    kLoopStartOffset,
    kLoopEndOffset,
    kStartCoarseOffset,
    kEndCoarseOffset,
    kLoopStartCoarseOffset,
    kLoopEndCoarseOffset,
    kFixedKey,
    kFixedVelocity,
    kSampleMode,
    kExclusiveClass,
    kRootKey,
};

// Passes the full generator number, which for an envelope differs from range.generator.
template <typename Visit>
void ForEachRange(Visit visit) {
    for (const Range& range : kRanges) visit(range.generator, range);
    for (const int envelope : {kModEnvelope, kVolumeEnvelope}) {
        for (const Range& range : kEnvelopeRanges) visit(envelope + range.generator, range);
    }
}

}  // namespace

GeneratorAmounts DefaultAmounts() {
    GeneratorAmounts amounts{};
    ForEachRange([&](int generator, const Range& range) { amounts[generator] = range.initial; });
    return amounts;
}

GeneratorValues CombineAmounts(const GeneratorAmounts& instrument, const GeneratorAmounts& preset) {
    GeneratorValues values;
    // The sum is made in int, so two 16-bit amounts cannot overflow.
    for (int i = 0; i < kGeneratorCount; ++i) values[i] = static_cast<float>(instrument[i] + preset[i]);
    for (const Generator generator : kInstrumentOnly) values[generator] = instrument[generator];
    // The first sound cards attenuated by 0.4 of the stated amount, and fonts have been balanced for that ever since.
    values[kAttenuation] *= 0.4f;
    return values;
}

// The limit on attenuation applies after the factor of 0.4, so a stated 3600 just reaches 1440.
void ClampToRanges(GeneratorValues& values) {
    ForEachRange([&](int generator, const Range& range) {
        values[generator] = std::clamp(values[generator], range.lowest, range.highest);
    });
}

}  // namespace sound::midi
