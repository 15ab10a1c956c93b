#include "platform/stretch/stretch.h"

#include <cstdint>

namespace stretch {
namespace {

constexpr float kMaxSemitones = 48;
// Far above any real signal, and low enough for no energy to overflow.
constexpr float kMaxSample = 1000;
// Faster than this, short sounds would fall between the blocks, so these come more often: up to twice.
constexpr float kFullIntervalSpeed = 1.6f;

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
    transform_.emplace(block_frames_);
    rotated_.assign(channels, Spectrum(transform_->Bins()));
    analysis_ = {.now = rotated_, .earlier = rotated_, .energy = Signal(transform_->Bins())};
    Reset();
}

void Stretcher::SetTransposeSemitones(float semitones, float tonalityLimit) {
    if (!std::isfinite(semitones)) return;
    const float ratio = std::exp2(std::clamp(semitones, -kMaxSemitones, kMaxSemitones) / 12);
    transposer_.Set(ratio, tonalityLimit > 0 ? tonalityLimit : 0.5f);
}

void Stretcher::Reset() {
    phase_lock_.emplace(channels_, transform_->Bins());
    history_.assign(channels_, Signal(block_frames_ + interval_frames_));
    // As if silence had been playing: without its weights, the rim of the first block would be blown up.
    weights_.assign(delay_ + block_frames_, 0);
    for (int frames = 0; frames < delay_ + block_frames_; frames += interval_frames_) {
        Advance(weights_, interval_frames_);
        transform_->AddWeights(&weights_[delay_]);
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
    transform_->AddWeights(&weights_[delay_]);

    captured_ = history_;
    analysis_.hop = hop_;
    analysis_.speed = speed;
    hop_ = static_cast<int>(interval_frames_ / std::clamp(speed / kFullIntervalSpeed, 1.0f, 2.0f));
    hop_done_ = 0;
    steps_done_ = 0;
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
    const float* block = &captured_[channel][interval_frames_];
    transform_->Analyse(block, analysis_.now[channel]);
    transform_->Analyse(block - analysis_.hop, analysis_.earlier[channel]);
}

void Stretcher::LockPhases() {
    std::ranges::fill(analysis_.energy, 0.0f);
    for (const Spectrum& spectrum : analysis_.now) {
        for (int bin = 0; bin < analysis_.Bins(); ++bin) analysis_.energy[bin] += std::norm(spectrum[bin]);
    }
    transposer_.Plan(analysis_);
    phase_lock_->Rotate(analysis_, transposer_.Shifts(), rotated_);
}

void Stretcher::SynthesiseChannel(int channel) {
    transposer_.Move(rotated_[channel]);
    transform_->AddSynthesis(rotated_[channel], &sums_[channel][delay_]);
}

}  // namespace stretch
