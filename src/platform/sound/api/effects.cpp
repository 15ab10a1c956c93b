/*
 * Creates an effect for the channel's own format and adds it as a stage with the given priority,
 * or returns 0 if the channel or the effect is not to be had.
 */
#include "platform/sound/api/streams.h"

SoundHandle BASS_ChannelSetFX(SoundHandle channel, std::uint32_t type, int priority) {
    const auto found = sound::FindChannel(channel);
    if (!found) return 0;
    auto effect = sound::CreateEffect(type, found->Identity().format);
    if (!sound::Check(effect != nullptr, BASS_ERROR_ILLPARAM)) return 0;
    return sound::AddStage(*found, {.priority = priority, .effect = std::move(effect)});
}
