/*
 * Changes speed and pitch by passing the source through the stretching kit block by block. Speed
 * is the ratio of input to output frames in each call, while pitch is set on the kit itself. The
 * kit holds some sound back, so a restart first feeds it that much, and silence follows the end of
 * the source to bring the rest out.
 */
#include "effects/signalsmith_processor.h"

#include <algorithm>
#include <cmath>

#include "core/settings.h"

namespace {

constexpr double kFastestSpeed = 10;
constexpr int kBlockFrames = 1024;

struct Preset {
    double block_seconds;
    double interval_seconds;
    bool split_computation;
};
constexpr Preset kDefaultPreset{0.12, 0.03, false};
constexpr Preset kCheaperPreset{0.1, 0.04, true};

}  // namespace

float* const* SignalsmithProcessor::ChannelBuffers::Resize(int channels, int frames) {
    samples_.assign(channels * frames, 0);
    pointers_.resize(channels);
    // The pointers lead into samples_, which assign may move, so they are made anew each time.
    for (int channel = 0; channel < channels; ++channel) pointers_[channel] = samples_.data() + channel * frames;
    return pointers_.data();
}

bool SignalsmithProcessor::ConfigureKit() {
    const Preset& preset = g_signalsmithPreset == 1 ? kCheaperPreset : kDefaultPreset;
    // At 44100 Hz the default preset gives blocks of 5292 frames at intervals of 1323.
    kit_.Configure(Channels(), static_cast<int>(SampleRate() * preset.block_seconds),
                   static_cast<int>(SampleRate() * preset.interval_seconds), preset.split_computation);
    ApplySpeedAndPitch();
    return true;
}

// The output that is dropped here is the kit's latency.
void SignalsmithProcessor::RestartKit() {
    kit_.Reset();
    const int latency = kit_.InputLatency() + kit_.OutputLatency();
    Stretch(ReadSource(latency), latency, latency);
    MarkPosition(kit_.InputLatency(), kit_.OutputLatency());
}

// The speed is given with each block.
void SignalsmithProcessor::ApplySpeedAndPitch() {
    kit_.SetTransposeSemitones(Pitch(), static_cast<float>(g_signalsmithTonalityLimit) / SampleRate());
}

bool SignalsmithProcessor::ProcessNextBlock() {
    const std::span<const float> block = ReadSource(kBlockFrames);
    if (block.empty()) {
        // Silence pushes the last real input through, and the second call draws out what the kit
        // still holds. Each result is delivered before the next Stretch overwrites it.
        Deliver(Stretch({}, kit_.InputLatency(), OutputFramesFor(kit_.InputLatency())));
        MarkPosition(0, kit_.OutputLatency());
        Deliver(Stretch({}, static_cast<int>(kit_.OutputLatency() * Speed(kFastestSpeed)), kit_.OutputLatency()));
        return false;
    }
    const int frames = static_cast<int>(block.size()) / Channels();
    Deliver(Stretch(block, frames, OutputFramesFor(frames)));
    MarkPosition(kit_.InputLatency(), kit_.OutputLatency());
    return true;
}

int SignalsmithProcessor::OutputFramesFor(int inputFrames) const {
    // 1024 frames at speed 1.5 give 683. At least one frame is asked for, however short the block.
    return std::max(1, static_cast<int>(std::lround(inputFrames / Speed(kFastestSpeed))));
}

std::span<const float> SignalsmithProcessor::Stretch(std::span<const float> block, int inputFrames, int outputFrames) {
    const unsigned channels = Channels();
    float* const* inputs = inputs_.Resize(channels, inputFrames);
    float* const* outputs = outputs_.Resize(channels, outputFrames);
    // In stereo, sample 5 goes to frame 2 of channel 1. A block of more than `inputFrames` frames
    // would be written past the buffers.
    for (unsigned i = 0; i < block.size(); ++i) inputs[i % channels][i / channels] = block[i];
    kit_.Process(inputs, inputFrames, outputs, outputFrames);
    stretched_.resize(outputFrames * channels);
    for (unsigned i = 0; i < stretched_.size(); ++i) stretched_[i] = outputs[i % channels][i / channels];
    return stretched_;
}
