// What the BASS_* functions share about streams. All of it reports through BASS_ErrorGetCode.
#pragma once

#include "platform/sound/api/handle_table.h"
#include "platform/sound/channels/channel.h"

namespace sound {

// A decoding stream with BASS_STREAM_DECODE, else a playable one. 0 when the source's format cannot be played.
SoundHandle CreateStream(std::unique_ptr<Source> source, std::uint32_t flags, SoundHandle handle = NewHandle());

// A channel of another kind is BASS_ERROR_NOTAVAIL.
template <typename Kind = Channel>
std::shared_ptr<Kind> FindChannel(SoundHandle handle) {
    const auto channel = Handles<Channel>().Find(handle);
    if (!channel) return nullptr;
    auto wanted = std::dynamic_pointer_cast<Kind>(channel);
    Check(wanted != nullptr, BASS_ERROR_NOTAVAIL);
    return wanted;
}

// Where the DSP or effect of a handle runs.
struct StagePlace {
    SoundHandle channel;
    std::shared_ptr<DspChain> chain;
};

// Gives the stage its handle.
SoundHandle AddStage(const Channel& channel, Stage stage);

}  // namespace sound
