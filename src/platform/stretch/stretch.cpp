#include "platform/stretch/stretch.h"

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
// Frames over which the loudness of the input is followed when short blocks keep quiet what was quiet.
constexpr int kEnvelopeFrames = 128;
// A short block keeps its level where the input was at least this many times as loud as the block's mean, and is made
// quieter in proportion where the input was quieter.
constexpr float kGateShare = 1.4f;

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
            outputs[channel][begin + i] = sums_[channel][hop_done_ + i] / weights_[hop_done_ + i];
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
        resolutions_[resolution].phase_lock->TakeOver(*resolutions_[resolution_].phase_lock);
        resolution_ = resolution;
    }
    Resolution& chosen = resolutions_[resolution_];
    chosen.transform.AddWeights(&weights_[delay_ + chosen.offset]);
    chosen.analysis.hop = hop_;
    chosen.analysis.speed = speed;
    hop_ = resolution_ == kShort
               ? chosen.transform.Frames() / kShortOverlap
               : static_cast<int>(interval_frames_ / std::clamp(speed / kFullIntervalSpeed, 1.0f, 2.0f));
    hop_done_ = 0;
    steps_done_ = 0;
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
    if (resolution_ == kShort) PlanGate(analysis.speed);
}

// The sounds of a short block lie where the stretched time puts them, so its frame i holds the input that lies
// (i - middle) x speed frames from the middle of the block. Where that was quiet, the block is made quiet too: the
// window would otherwise spread the sounds around a pause into it.
void Stretcher::PlanGate(float speed) {
    const int windowFrames = resolutions_[kShort].transform.Frames();
    const int history = static_cast<int>(captured_[0].size());
    envelope_.assign(history / kEnvelopeFrames + 1, 0);
    for (const Signal& channel : captured_) {
        for (int i = 0; i < history; ++i) envelope_[i / kEnvelopeFrames] += channel[i] * channel[i];
    }
    for (float& energy : envelope_) energy = std::sqrt(energy / kEnvelopeFrames);

    const float middle = interval_frames_ + block_frames_ / 2.0f;
    gate_.resize(windowFrames);
    double weighted = 0, weights = 0;
    for (int i = 0; i < windowFrames; ++i) {
        const float at = std::clamp(middle + (i - windowFrames / 2) * speed, 0.0f, history - 1.0f) / kEnvelopeFrames;
        const auto part = std::min(static_cast<int>(at), static_cast<int>(envelope_.size()) - 2);
        gate_[i] = std::lerp(envelope_[part], envelope_[part + 1], at - part);
        const float weight = resolutions_[kShort].transform.Weight(i);
        weighted += weight * gate_[i];
        weights += weight;
    }
    const auto open = static_cast<float>(kGateShare * weighted / weights);
    for (float& gain : gate_) gain = open > 0 ? std::min(gain / open, 1.0f) : 1;
}

void Stretcher::SynthesiseChannel(int channel) {
    Resolution& chosen = resolutions_[resolution_];
    transposer_.Move(chosen.rotated[channel]);
    chosen.transform.AddSynthesis(chosen.rotated[channel], &sums_[channel][delay_ + chosen.offset],
                                  resolution_ == kShort ? gate_.data() : nullptr);
}

}  // namespace stretch
