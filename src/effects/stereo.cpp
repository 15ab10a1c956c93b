/*
 * Gives the stereo effects their samples and changes the width in place. Samples come in pairs,
 * left first, and the width loop relies on an even count.
 */
#include "effects/stereo.h"

#include "platform/sound/effects/levels.h"

std::span<float> TakeStereoBlock(SoundHandle channel, void* buffer, std::uint32_t length) {
    BASS_CHANNELINFO info;
    if (!BASS_ChannelGetInfo(channel, &info) || info.chans != kSides) return {};
    const std::span samples(static_cast<float*>(buffer), length / sizeof(float));
    sound::RemoveWildSamples(samples.data(), samples.size());
    return samples;
}

void ScaleStereoWidth(std::span<float> samples, float width) {
    if (width == 1) return;
    for (std::size_t i = 0; i < samples.size(); i += kSides) {
        // With a width of 0.5, the pair 0.8 and 0.2 has mid 0.5 and side 0.15, and becomes 0.65
        // and 0.35.
        const float mid = (samples[i] + samples[i + 1]) * 0.5f;
        const float side = (samples[i] - samples[i + 1]) * 0.5f * width;
        samples[i] = mid + side;
        samples[i + 1] = mid - side;
    }
}
