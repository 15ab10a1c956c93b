/*
 * Feeds the source block by block to a speech stretcher and passes on whatever it gives back.
 * Settings are read in ConfigureKit, and RestartKit applies them to each new stream.
 */
#include "effects/speedy_processor.h"

#include <cmath>

#include "core/settings.h"

namespace {

constexpr double kFastestSpeed = 6;
constexpr int kBlockFrames = 2048;
constexpr int kDrainFrames = 4096;

}  // namespace

bool SpeedyProcessor::ConfigureKit() {
    nonlinear_ = g_speedyNonlinear;
    drain_buffer_.resize(kDrainFrames * Channels());
    return speedy::Stream::Accepts(SampleRate(), Channels());
}

void SpeedyProcessor::RestartKit() {
    kit_ = std::make_unique<speedy::Stream>(SampleRate(), Channels());
    // A new stream knows none of the settings, so they are all applied again here.
    if (nonlinear_) kit_->EnableNonlinearSpeedup(1);
    ApplySpeedAndPitch();
}

void SpeedyProcessor::ApplySpeedAndPitch() {
    kit_->SetSpeed(static_cast<float>(Speed(kFastestSpeed)));
    // Semitones become a factor: 12 gives 2, and -12 gives 0.5.
    kit_->SetPitch(std::exp2(Pitch() / 12));
}

bool SpeedyProcessor::ProcessNextBlock() {
    const std::span<const float> block = ReadSource(kBlockFrames);
    // An empty block means that the source has no more to give, so the rest is pushed out.
    if (block.empty()) {
        kit_->Flush();
    } else {
        kit_->Write(block.data(), static_cast<int>(block.size()) / Channels());
    }
    while (const int frames = kit_->Read(drain_buffer_.data(), kDrainFrames)) {
        Deliver(std::span(drain_buffer_).first(frames * Channels()));
    }
    // Comes after the loop, so that frames already delivered do not count as held.
    MarkPosition(kit_->HeldFrames(), 0);
    return !block.empty();
}
