// Making and freeing streams.
#include "platform/sound/api/streams.h"

#include "platform/sound/channels/playable_channel.h"
#include "platform/sound/channels/source_feed.h"
#include "platform/sound/channels/tempo_feed.h"
#include "platform/sound/channels/user_source.h"
#include "platform/sound/output/mixer.h"

namespace sound {
namespace {

SoundHandle AddChannel(ChannelIdentity identity, std::unique_ptr<Feed> feed) {
    // The identity is moved into the channel below, so its handle is read first.
    const SoundHandle handle = identity.handle;
    if (identity.flags & BASS_STREAM_DECODE) {
        return Handles<Channel>().Add(handle, std::make_shared<DecodingChannel>(std::move(identity), std::move(feed)));
    }
    // Without a device it would never be heard. One that has been unplugged is still open, and its streams wait for it.
    if (!Check(Immortal<Mixer>().HasOutput(), BASS_ERROR_INIT)) return 0;
    return Handles<Channel>().Add(handle, std::make_shared<PlayableChannel>(std::move(identity), std::move(feed)));
}

}  // namespace

SoundHandle CreateStream(std::unique_ptr<Source> source, std::uint32_t flags, SoundHandle handle) {
    const Format format = source->Info().format;
    // Refusing here destroys the source before any channel exists. Samples are float throughout,
    // so a request for 8 bits is an error, and the float flag is set below whether or not the
    // caller gave it.
    const bool usable = IsUsableRate(format.rate) && format.channels >= 1 && format.channels <= kMaxChannels;
    if (!Check(usable && !(flags & BASS_SAMPLE_8BITS), BASS_ERROR_FORMAT)) return 0;

    auto events = std::make_shared<StreamEvents>(source->Info().tags);
    // This must happen before the source is moved into its feed. The callback shares ownership of
    // the events, so it can still be called when the channel is gone.
    source->OnDownloaded([events] { events->Downloaded(); });
    return AddChannel({handle, format, flags | BASS_SAMPLE_FLOAT, events},
                      std::make_unique<SourceFeed>(std::move(source)));
}

}  // namespace sound

using namespace sound;

SoundHandle BASS_StreamCreate(std::uint32_t frequency, std::uint32_t channels, std::uint32_t flags, STREAMPROC* proc,
                              void* user) {
    if (!Check(proc != nullptr, BASS_ERROR_ILLPARAM)) return 0;
    // The source is given the handle of its own stream, so the handle has to exist before the
    // stream does.
    const SoundHandle handle = NewHandle();
    const Format format{static_cast<int>(frequency), static_cast<int>(channels)};
    return CreateStream(std::make_unique<UserSource>(handle, format, proc, user), flags, handle);
}

SoundHandle BASS_FX_TempoCreate(SoundHandle source, std::uint32_t flags) {
    const auto channel = FindChannel<DecodingChannel>(source);
    if (!channel) return 0;
    // The copy keeps the source's format and shares its StreamEvents, so tags and the end heard on
    // the tempo stream reach the same events.
    ChannelIdentity identity = channel->Identity();
    identity.handle = NewHandle();
    identity.flags = flags | BASS_SAMPLE_FLOAT;
    identity.owned_source = flags & BASS_FX_FREESOURCE ? source : 0;
    return AddChannel(std::move(identity), std::make_unique<TempoFeed>(channel));
}

bool BASS_StreamFree(SoundHandle stream) {
    const auto channel = Handles<Channel>().Remove(stream);
    if (!channel) return false;
    // Closing empties the chains before the table forgets their stages.
    channel->Close();
    // All gives a copy of the table, so entries can be removed during the loop.
    for (const auto& [stage, place] : Handles<StagePlace>().All()) {
        if (place->channel == stream) Handles<StagePlace>().Remove(stage);
    }
    // This recurses when the stream owns its source. With 0 it finds nothing and leaves
    // BASS_ERROR_HANDLE, which the next line has to clear, or a successful call would report an
    // error.
    BASS_StreamFree(channel->Identity().owned_source);
    return Check(true, BASS_OK);
}

bool BASS_Free() {
    // Newest first, so that no stream outlives the one that it reads.
    const auto channels = Handles<Channel>().All();
    // Handles only grow, so the reverse order of the map is newest first. If tempo stream 8 owns
    // source 5, freeing 8 frees 5 as well, and the loop's own call for 5 then finds nothing and
    // does no harm.
    for (auto channel = channels.rbegin(); channel != channels.rend(); ++channel) BASS_StreamFree(channel->first);
    // Decoding streams need no device, so the streams are freed even when this fails.
    if (!Check(Immortal<Mixer>().HasOutput(), BASS_ERROR_INIT)) return false;
    Immortal<Mixer>().SetOutput(nullptr);
    return true;
}
