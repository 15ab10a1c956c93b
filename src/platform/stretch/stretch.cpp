#include "platform/stretch/stretch.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace stretch {
namespace {

constexpr float kMaxSemitones = 48;
// Far above any real signal, and low enough for no energy to overflow.
constexpr float kMaxSample = 1000;
// Faster than this, short sounds would fall between the blocks, so these come more often: up to twice.
constexpr float kFullIntervalSpeed = 1.6f;
// The short window, as a share of a block: long enough for the harmonics of a low voice to stay apart.
constexpr int kShortWindowEighths = 3;
// Short blocks overlap this many times, as long blocks do at normal speed.
constexpr int kShortOverlap = 4;
// A block changes when the loudest of these parts of it has this many times the energy of the quietest; it goes on
// changing until that falls below the second figure. The parts are long enough for the beats between the notes of a
// chord to stay below both.
constexpr int kParts = 4;
constexpr float kChanging = 2.5f;
constexpr float kSteady = 1.8f;
// Energy for each frame below which a part counts as silent, some 80 dB below full scale.
constexpr float kSilentEnergy = 1e-8f;
// Frames over which the loudness of the input is followed when blocks sped up keep quiet what was quiet.
constexpr int kEnvelopeFrames = 128;
// A block sped up is made quieter only where the input was this much quieter than the loudest of it, in energy
// (30 dB): so music keeps its swing, and only the silence between sounds is kept from being filled. Below that each dB
// the input falls becomes two.
constexpr float kQuietEnergy = 1e-3f;
// A short block holds a pause, as speech does between its syllables, where the input falls this much below the loudest
// of it, in energy (25 dB): far more than the swing of music, a tremolo's 12 dB or a beat over a steady tone. There
// it keeps its level where the input was at least this many times as loud as the block's mean.
constexpr float kPauseEnergy = 3.16e-3f;
constexpr float kSyllableShare = 1.4f;
// Frames of a block between two gains worked out; those between are interpolated.
constexpr int kGateStep = 16;
// Sped up, the frames of a block stand for input that lies beyond what the kit holds, about which it knows nothing. The
// block fades out towards them over this many frames of input, and leaves them to the blocks that will hold it.
constexpr float kReachFade = 512;
// Faster than this, short blocks come more often, so that their windows still cover all of the input.
constexpr float kShortIntervalSpeed = 2.5f;
// Faster than this, a sound that begins is best taken in by a window centred on it: one that has it near its rim gives
// it out at a fraction of its level. A sound begins in a part of this many frames of input whose energy has grown this
// many times (12 dB) over the loudest of the parts before it; these are this many, longer together than the period
// of a low voice, whose pulses begin no sound.
constexpr float kAttackSpeed = 2;
constexpr int kAttackFrames = 128;
constexpr float kAttackRise = 16;
constexpr int kAttackBefore = 4;
// Frames of input from its beginning over which a sound that begins is centred.
constexpr int kAttackSpan = 1024;

// Drops the first `frames` and appends as much silence.
void Advance(std::vector<float>& signal, int frames) {
    std::fill(std::shift_left(signal.begin(), signal.end(), frames), signal.end(), 0.0f);
}

}  // namespace

void Stretcher::Configure(int channels, int blockFrames, int intervalFrames, bool splitComputation) {
    channels_ = channels;
    block_frames_ = std::max(blockFrames, 4);
    interval_frames_ = std::clamp(intervalFrames, 2, block_frames_ / 2);
    delay_ = splitComputation ? interval_frames_ : 0;
    resolutions_.clear();
    resolutions_.emplace_back(channels, block_frames_, block_frames_);
    resolutions_.emplace_back(channels, block_frames_ * kShortWindowEighths / 8, block_frames_);
    Reset();
}

Stretcher::Resolution::Resolution(int channels, int windowFrames, int blockFrames)
    : transform(windowFrames),
      rotated(channels, Spectrum(transform.Bins())),
      offset(blockFrames / 2 - windowFrames / 2) {
    analysis = {.now = rotated, .earlier = rotated, .energy = std::vector<float>(transform.Bins())};
}

void Stretcher::SetTransposeSemitones(float semitones, float tonalityLimit) {
    if (!std::isfinite(semitones)) return;
    const float ratio = std::exp2(std::clamp(semitones, -kMaxSemitones, kMaxSemitones) / 12);
    transposer_.Set(ratio, tonalityLimit > 0 ? tonalityLimit : 0.5f);
}

void Stretcher::Reset() {
    for (Resolution& resolution : resolutions_) resolution.phase_lock.emplace(channels_, resolution.transform.Bins());
    resolution_ = kLong;
    history_.assign(channels_, Signal(block_frames_ + interval_frames_));
    // As if silence had been playing: without its weights, the rim of the first block would be blown up.
    weights_.assign(delay_ + block_frames_, 0);
    for (int frames = 0; frames < delay_ + block_frames_; frames += interval_frames_) {
        Advance(weights_, interval_frames_);
        resolutions_[kLong].transform.AddWeights(&weights_[delay_]);
    }
    sums_.assign(channels_, Signal(weights_.size()));
    hop_ = hop_done_ = interval_frames_;
}

void Stretcher::Process(const float* const* inputs, int inputFrames, float* const* outputs, int outputFrames) {
    int taken = 0;
    for (int given = 0; given < outputFrames;) {
        if (hop_done_ == hop_) {
            const auto due = static_cast<int>(std::int64_t{given} * inputFrames / outputFrames);
            TakeInput(inputs, taken, due);
            taken = due;
            BeginBlock(static_cast<float>(inputFrames) / outputFrames);
        }
        const int frames = std::min(hop_ - hop_done_, outputFrames - given);
        RunStepsUpTo(delay_ == 0 ? StepCount() : StepCount() * (hop_done_ + frames) / hop_);
        GiveOutput(outputs, given, frames);
        given += frames;
    }
    TakeInput(inputs, taken, inputFrames);
}

void Stretcher::TakeInput(const float* const* inputs, int begin, int end) {
    for (int channel = 0; channel < channels_; ++channel) {
        Signal& history = history_[channel];
        const int frames = std::min(end - begin, static_cast<int>(history.size()));
        Advance(history, frames);
        std::transform(inputs[channel] + end - frames, inputs[channel] + end, history.end() - frames, [](float sample) {
            return std::isfinite(sample) ? std::clamp(sample, -kMaxSample, kMaxSample) : 0;
        });
    }
}

void Stretcher::GiveOutput(float* const* outputs, int begin, int frames) {
    for (int channel = 0; channel < channels_; ++channel) {
        for (int i = 0; i < frames; ++i) {
            const float weight = weights_[hop_done_ + i];
            outputs[channel][begin + i] = weight > 0 ? sums_[channel][hop_done_ + i] / weight : 0;
        }
    }
    hop_done_ += frames;
}

void Stretcher::BeginBlock(float speed) {
    for (Signal& sum : sums_) Advance(sum, hop_);
    Advance(weights_, hop_);
    captured_ = history_;

    const int resolution = speed > 1 && Changes() ? kShort : kLong;
    if (resolution != resolution_) {
        const float frames = static_cast<float>(resolutions_[resolution].transform.Frames()) /
                             static_cast<float>(resolutions_[resolution_].transform.Frames());
        resolutions_[resolution].phase_lock->TakeOver(*resolutions_[resolution_].phase_lock, frames * frames);
        resolution_ = resolution;
    }
    Resolution& chosen = resolutions_[resolution_];
    if (speed > 1) PlanReach(speed);
    chosen.transform.AddWeights(&weights_[delay_ + chosen.offset], speed > 1 ? reach_.data() : nullptr);
    chosen.analysis.hop = hop_;
    chosen.analysis.speed = speed;
    if (resolution_ == kShort) {
        hop_ =
            static_cast<int>(chosen.transform.Frames() / kShortOverlap / std::max(speed / kShortIntervalSpeed, 1.0f));
    } else {
        // At most half a block of input: a sound that begins just after a long block has then come no further than
        // the middle of the short window that follows, which would otherwise take it in only by its rim.
        const float halfBlock = static_cast<float>(block_frames_) / 2;
        hop_ = static_cast<int>(std::min(interval_frames_ / std::clamp(speed / kFullIntervalSpeed, 1.0f, 2.0f),
                                         halfBlock / std::max(speed, 1.0f)));
    }
    if (speed > kAttackSpeed) hop_ = HopToAttack(speed);
    hop_done_ = 0;
    steps_done_ = 0;
}

// The hop after which the next block is centred on the first sound that begins before the next block would be, or the
// hop as it is. The sound lies within the input held, so the hop is at most half a block of input, as long ones are.
int Stretcher::HopToAttack(float speed) const {
    const int middle = interval_frames_ + block_frames_ / 2;
    const int end = std::min(middle + static_cast<int>(static_cast<float>(hop_) * speed) + kAttackFrames / 2,
                             static_cast<int>(captured_[0].size()));
    const auto energyFrom = [&](int begin) {
        float energy = kAttackFrames * kSilentEnergy;
        for (const Signal& channel : captured_) {
            const float* samples = channel.data() + begin;
            energy += std::inner_product(samples, samples + kAttackFrames, samples, 0.0f);
        }
        return energy;
    };
    std::array<float, kAttackBefore> before{};
    for (int part = 0; part < kAttackBefore; ++part) before[part] = energyFrom(middle - part * kAttackFrames);
    for (int begin = middle + kAttackFrames; begin + kAttackFrames <= end; begin += kAttackFrames) {
        const float energy = energyFrom(begin);
        if (energy > kAttackRise * std::ranges::max(before)) {
            // Centred on where the energy of its first parts lies.
            double weighted = 0, weights = 0;
            const int last = std::min(begin + kAttackSpan, static_cast<int>(captured_[0].size())) - kAttackFrames;
            for (int part = begin; part <= last; part += kAttackFrames) {
                const float partEnergy = energyFrom(part);
                weighted += partEnergy * (part + kAttackFrames / 2 - middle);
                weights += partEnergy;
            }
            return std::max(static_cast<int>(weighted / weights / speed), 1);
        }
        std::shift_right(before.begin(), before.end(), 1);
        before[0] = energy;
    }
    return hop_;
}

// Whether the loudness changes within the block enough to be smeared by a long window, with less needed to go on
// changing than to begin.
bool Stretcher::Changes() const {
    const int part = block_frames_ / kParts;
    float least = std::numeric_limits<float>::max();
    float most = 0;
    for (int begin = interval_frames_; begin + part <= interval_frames_ + block_frames_; begin += part) {
        float energy = part * kSilentEnergy;
        for (const Signal& channel : captured_) {
            const float* samples = channel.data() + begin;
            energy += std::inner_product(samples, samples + part, samples, 0.0f);
        }
        least = std::min(least, energy);
        most = std::max(most, energy);
    }
    return most > least * (resolution_ == kShort ? kSteady : kChanging);
}

void Stretcher::RunStepsUpTo(int count) {
    for (; steps_done_ < count; ++steps_done_) {
        if (steps_done_ < channels_) {
            AnalyseChannel(steps_done_);
        } else if (steps_done_ == channels_) {
            LockPhases();
        } else {
            SynthesiseChannel(steps_done_ - channels_ - 1);
        }
    }
}

void Stretcher::AnalyseChannel(int channel) {
    Resolution& chosen = resolutions_[resolution_];
    const float* block = &captured_[channel][interval_frames_ + chosen.offset];
    chosen.transform.Analyse(block, chosen.analysis.now[channel]);
    chosen.transform.Analyse(block - chosen.analysis.hop, chosen.analysis.earlier[channel]);
}

void Stretcher::LockPhases() {
    Resolution& chosen = resolutions_[resolution_];
    Analysis& analysis = chosen.analysis;
    std::ranges::fill(analysis.energy, 0.0f);
    for (const Spectrum& spectrum : analysis.now) {
        for (int bin = 0; bin < analysis.Bins(); ++bin) analysis.energy[bin] += std::norm(spectrum[bin]);
    }
    transposer_.Plan(analysis);
    chosen.phase_lock->Rotate(analysis, transposer_.Shifts(), chosen.rotated);
    if (analysis.speed > 1) PlanGate(analysis.speed);
}

// Frame i of a block sped up stands for the input (i - middle) x speed frames from the middle of the block.
void Stretcher::PlanReach(float speed) {
    const int windowFrames = resolutions_[resolution_].transform.Frames();
    const auto history = static_cast<float>(block_frames_ + interval_frames_);
    const float middle = interval_frames_ + block_frames_ / 2.0f;
    reach_.resize(windowFrames);
    for (int i = 0; i < windowFrames; ++i) {
        const float at = middle + static_cast<float>(i - windowFrames / 2) * speed;
        reach_[i] = std::clamp(std::min(at, history - at) / kReachFade, 0.0f, 1.0f);
    }
}

// Sped up, frame i of a block stands for the input (i - middle) x speed frames from the middle of the block. Where that
// was silent beside the loudest of the block, the frame is made silent too: the window would otherwise spread the
// sounds around a pause into it.
void Stretcher::PlanGate(float speed) {
    const auto history = static_cast<int>(captured_[0].size());
    const int parts = (history + kEnvelopeFrames - 1) / kEnvelopeFrames;
    envelope_.assign(parts, 0);
    for (const Signal& channel : captured_) {
        for (int i = 0; i < history; ++i) envelope_[i / kEnvelopeFrames] += channel[i] * channel[i];
    }
    for (int part = 0; part < parts; ++part) {
        envelope_[part] /= static_cast<float>(std::min(kEnvelopeFrames, history - part * kEnvelopeFrames));
    }
    const auto [quietest, loudest] = std::ranges::minmax(envelope_);
    const float quiet = loudest * kQuietEnergy;
    if (resolution_ == kShort && quietest < loudest * kPauseEnergy) {
        FollowSyllables(speed);
    } else {
        KeepSilenceSilent(speed, quiet);
    }
    for (std::size_t i = 0; i < gate_.size(); ++i) gate_[i] *= reach_[i];
}

void Stretcher::KeepSilenceSilent(float speed, float quiet) {
    const int windowFrames = resolutions_[resolution_].transform.Frames();
    const auto parts = static_cast<int>(envelope_.size());
    const float middle = interval_frames_ + block_frames_ / 2.0f;
    const auto gainAt = [&](int i) {
        const float at = middle + static_cast<float>(i - windowFrames / 2) * speed;
        const auto partAt = [&](float frame) {
            return std::clamp(static_cast<int>(frame / kEnvelopeFrames), 0, parts - 1);
        };
        const int begin = partAt(at - kEnvelopeFrames / 2.0f);
        const int end = partAt(at + kEnvelopeFrames / 2.0f);
        const float loudest = *std::max_element(&envelope_[begin], &envelope_[end] + 1);
        return loudest >= quiet ? 1.0f : loudest / quiet;
    };
    gate_.resize(windowFrames);
    float before = gainAt(0);
    for (int i = 0; i < windowFrames; i += kGateStep) {
        const float after = gainAt(std::min(i + kGateStep, windowFrames - 1));
        for (int j = i; j < std::min(i + kGateStep, windowFrames); ++j) {
            gate_[j] = std::lerp(before, after, static_cast<float>(j - i) / kGateStep);
        }
        before = after;
    }
}

// Speech pauses between its syllables and words. Where a short block holds such a pause, each frame follows the
// loudness of the input it stands for: it keeps its level where that was at least kSyllableShare times the block's
// mean, and is made quieter in proportion where it was quieter. So the syllables stay apart, and the pause stays
// silent. Music that goes on keeps its swing.
void Stretcher::FollowSyllables(float speed) {
    const Transform& transform = resolutions_[kShort].transform;
    const int windowFrames = transform.Frames();
    const auto last = static_cast<float>(captured_[0].size() - 1);
    const int lastPart = static_cast<int>(envelope_.size()) - 1;
    const float middle = interval_frames_ + block_frames_ / 2.0f;
    gate_.resize(windowFrames);
    double weighted = 0, weights = 0;
    for (int i = 0; i < windowFrames; ++i) {
        const float at = std::clamp(middle + static_cast<float>(i - windowFrames / 2) * speed, 0.0f, last);
        const float part = at / kEnvelopeFrames;
        const int below = std::min(static_cast<int>(part), std::max(lastPart - 1, 0));
        const int above = std::min(below + 1, lastPart);
        gate_[i] = std::sqrt(std::lerp(envelope_[below], envelope_[above], std::min(part - below, 1.0f)));
        weighted += transform.Weight(i) * gate_[i];
        weights += transform.Weight(i);
    }
    const auto open = static_cast<float>(kSyllableShare * weighted / weights);
    for (float& gain : gate_) gain = open > 0 ? std::min(gain / open, 1.0f) : 1;
}

void Stretcher::SynthesiseChannel(int channel) {
    Resolution& chosen = resolutions_[resolution_];
    transposer_.Move(chosen.rotated[channel]);
    chosen.transform.AddSynthesis(chosen.rotated[channel], &sums_[channel][delay_ + chosen.offset],
                                  chosen.analysis.speed > 1 ? gate_.data() : nullptr);
}

}  // namespace stretch
