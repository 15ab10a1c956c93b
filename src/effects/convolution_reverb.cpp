/*
 * Loads an impulse response from a sound file and convolves the output's stereo blocks with it.
 * Loading decodes the file and builds one Convolver for each side without the lock, then swaps the
 * finished pair in under it. The DSP callback holds the same lock for a whole block, so a block
 * never mixes two impulses, and the slow part of loading does not hold up the sound.
 */
#include "effects/convolution_reverb.h"

#include <algorithm>
#include <new>

#include "effects/parameters.h"
#include "platform/sound/decoding_stream.h"
#include "platform/sound/effects/levels.h"

namespace {

constexpr std::uint64_t kLargestImpulseBytes = 100 * 1024 * 1024;

ConvolutionReverb g_convolutionReverb;

// Empty when the file is refused. A mono file serves both sides; channels after the second are ignored.
std::vector<Convolver> ReadImpulse(const wchar_t* path) {
    const DecodingStream stream(path);
    BASS_CHANNELINFO info;
    if (!BASS_ChannelGetInfo(stream.Get(), &info)) return {};
    const std::uint64_t bytes = BASS_ChannelGetLength(stream.Get(), BASS_POS_BYTE);
    const std::size_t frames = bytes / (info.chans * sizeof(float));
    // A length that could not be told comes back as the largest 64-bit number, so the size limit
    // refuses it too. The limit also keeps the byte count within the 32 bits that the read below
    // takes.
    if (frames == 0 || bytes > kLargestImpulseBytes) return {};

    // Starts as zeros, so a read that falls short leaves silence at the end of the impulse.
    std::vector<float> samples(bytes / sizeof(float));
    const std::uint32_t read = BASS_ChannelGetData(stream.Get(), samples.data(), static_cast<std::uint32_t>(bytes));
    if (read == BASS_DATA_FAILED || read == 0) return {};
    sound::RemoveWildSamples(samples.data(), samples.size());

    std::vector<Convolver> sides;
    std::vector<float> impulse(frames);
    for (std::uint32_t side = 0; side < kSides; ++side) {
        const std::uint32_t channel = std::min(side, info.chans - 1);
        for (std::size_t i = 0; i < frames; ++i) impulse[i] = samples[i * info.chans + channel];
        sides.emplace_back(impulse);
    }
    return sides;
}

}  // namespace

bool ConvolutionReverb::LoadImpulseResponse(const wchar_t* path) {
    std::vector<Convolver> sides;
    try {
        sides = ReadImpulse(path);
    } catch (const std::bad_alloc&) {
        // The spectra of the largest impulse take eight times its size.
        return false;
    }
    if (sides.empty()) return false;
    const std::lock_guard lock(lock_);
    // The old pair moves into the local vector, which was declared before the lock and is
    // therefore destroyed after it: freeing the memory does not keep the callback waiting.
    sides_.swap(sides);
    return true;
}

void ConvolutionReverb::PrepareConvolutionReverb() {
    const std::lock_guard lock(lock_);
    for (Convolver& side : sides_) side.Clear();
}

void ConvolutionReverb::ProcessConvolutionReverb(std::span<float> samples, float mixPercent, float gainDecibels) {
    const float dry = 1 - mixPercent / 100;
    // The gain acts on the reverberation alone. A mix of 50 at 0 dB weights both parts by 0.5.
    const float wet = mixPercent / 100 * sound::GainFromDecibels(gainDecibels);
    const std::lock_guard lock(lock_);
    for (std::size_t side = 0; side < sides_.size(); ++side) {
        for (std::size_t i = side; i < samples.size(); i += kSides) {
            samples[i] = dry * samples[i] + wet * sides_[side].Process(samples[i]);
        }
    }
}

ConvolutionReverb& GetConvolutionReverb() { return g_convolutionReverb; }

void ConvolutionDspProc(SoundHandle, SoundHandle channel, void* buffer, std::uint32_t length, void*) {
    GetConvolutionReverb().ProcessConvolutionReverb(TakeStereoBlock(channel, buffer, length),
                                                    GetEffectParameterValue(kConvolutionMix),
                                                    GetEffectParameterValue(kConvolutionGain));
}
