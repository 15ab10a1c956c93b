// The transport, attributes, positions, data, tags and syncs of a channel.
#include <cmath>
#include <thread>

#include "platform/sound/api/streams.h"
#include "platform/sound/channels/decoding_channel.h"
#include "platform/sound/channels/playable_channel.h"
#include "platform/sound/output/mixer.h"

using namespace sound;

namespace {

// Pausing and stopping differ only in the state that the channel is left in. False means that the
// handle gave no playable channel.
bool Halt(SoundHandle handle, std::uint32_t state) {
    const auto channel = FindChannel<PlayableChannel>(handle);
    if (channel) channel->Halt(state);
    return channel != nullptr;
}

// Only positions in bytes are supported. Another mode gives null with BASS_ERROR_NOTAVAIL, so
// callers need just the one test.
std::shared_ptr<Channel> FindForPosition(SoundHandle handle, std::uint32_t mode) {
    auto channel = FindChannel(handle);
    // Every seek drops what is buffered, asked to or not.
    return channel && Check((mode & ~BASS_POS_FLUSH) == BASS_POS_BYTE, BASS_ERROR_NOTAVAIL) ? channel : nullptr;
}

// The tags that each thread was last handed, by kind. Not thread_local: MinGW frees those before it destroys them.
struct LentTags {
    std::mutex mutex;
    // Sharing ownership keeps the text alive after the channel has moved on to other tags.
    std::map<std::pair<std::thread::id, std::uint32_t>, std::shared_ptr<const Tags>> by_borrower;
};

}  // namespace

bool BASS_ChannelGetInfo(SoundHandle channel, BASS_CHANNELINFO* info) {
    const auto found = FindChannel(channel);
    if (!found) return false;
    const ChannelIdentity& identity = found->Identity();
    *info = {static_cast<std::uint32_t>(identity.format.rate), static_cast<std::uint32_t>(identity.format.channels),
             identity.flags};
    return true;
}

std::uint32_t BASS_ChannelIsActive(SoundHandle channel) {
    const auto found = FindChannel(channel);
    // An unknown handle counts as stopped.
    return found ? found->Activity() : BASS_ACTIVE_STOPPED;
}

bool BASS_ChannelPlay(SoundHandle channel, bool restart) {
    const auto found = FindChannel<PlayableChannel>(channel);
    // The output is checked first, so that without one the channel is not touched.
    return found && Check(Immortal<Mixer>().HasOutput(), BASS_ERROR_INIT) &&
           Check(found->Play(restart), BASS_ERROR_POSITION);
}

bool BASS_ChannelPause(SoundHandle channel) { return Halt(channel, BASS_ACTIVE_PAUSED); }

bool BASS_ChannelStop(SoundHandle channel) { return Halt(channel, BASS_ACTIVE_STOPPED); }

bool BASS_ChannelSetAttribute(SoundHandle channel, std::uint32_t attribute, float value) {
    const auto found = FindChannel(channel);
    // NaN and infinity are refused here, before the channel sees them.
    return found && Check(std::isfinite(value) && found->SetAttribute(attribute, value), BASS_ERROR_ILLPARAM);
}

bool BASS_ChannelGetAttribute(SoundHandle channel, std::uint32_t attribute, float* value) {
    const auto found = FindChannel(channel);
    if (!found) return false;
    const auto current = found->Attribute(attribute);
    // `*value` stays as it was when the channel lacks the attribute.
    if (current) *value = *current;
    return Check(current.has_value(), BASS_ERROR_NOTAVAIL);
}

std::uint64_t BASS_ChannelGetLength(SoundHandle channel, std::uint32_t mode) {
    const auto found = FindForPosition(channel, mode);
    if (!found) return BASS_POS_UNKNOWN;
    const auto length = found->Length();
    // Channels count in frames and callers in bytes. A length that is not known becomes
    // BASS_POS_UNKNOWN.
    return Check(length.has_value(), BASS_ERROR_NOTAVAIL) ? *length * found->FrameBytes() : BASS_POS_UNKNOWN;
}

std::uint64_t BASS_ChannelGetPosition(SoundHandle channel, std::uint32_t mode) {
    const auto found = FindForPosition(channel, mode);
    // Rounded before the multiplication, so that the result falls on a whole frame: with frames of
    // 8 bytes, 100.6 becomes 101 and then 808, where 805 would lie inside a frame.
    return found ? std::llround(found->Position()) * found->FrameBytes() : BASS_POS_UNKNOWN;
}

bool BASS_ChannelSetPosition(SoundHandle channel, std::uint64_t position, std::uint32_t mode) {
    const auto found = FindForPosition(channel, mode);
    // A position inside a frame goes back to the frame's start: byte 805 with frames of 8 bytes is
    // frame 100.
    return found && Check(found->Seek(static_cast<std::int64_t>(position / found->FrameBytes())), BASS_ERROR_POSITION);
}

double BASS_ChannelBytes2Seconds(SoundHandle channel, std::uint64_t bytes) {
    const auto found = FindChannel(channel);
    // A failure also gives 0, the same as the start of the channel; the error code tells them
    // apart.
    if (!found || !Check(bytes != BASS_POS_UNKNOWN, BASS_ERROR_ILLPARAM)) return 0;
    // The first division is in integers and drops a partial frame: 384004 bytes in frames of 8 are
    // 48000 frames, exactly 1 second at 48000 Hz.
    return static_cast<double>(bytes / found->FrameBytes()) / found->Identity().format.rate;
}

std::uint64_t BASS_ChannelSeconds2Bytes(SoundHandle channel, double seconds) {
    // Keeps the frame count well inside 64 bits: at 48000 Hz it stays below 4.8e14. NaN fails the
    // comparison as well.
    constexpr double kLongest = 1e10;
    const auto found = FindChannel(channel);
    if (!found || !Check(seconds >= 0 && seconds < kLongest, BASS_ERROR_ILLPARAM)) return BASS_POS_UNKNOWN;
    return std::llround(seconds * found->Identity().format.rate) * found->FrameBytes();
}

std::uint32_t BASS_ChannelGetData(SoundHandle channel, void* buffer, std::uint32_t length) {
    // A null buffer turns the call into a question, answered only for playable channels: how many
    // bytes are still to be heard. With a buffer, the call decodes and needs a decoding channel.
    if (!buffer) {
        const auto found = FindChannel<PlayableChannel>(channel);
        if (!found || !Check(length == BASS_DATA_AVAILABLE, BASS_ERROR_ILLPARAM)) return BASS_DATA_FAILED;
        return static_cast<std::uint32_t>(found->UnheardFrames() * found->FrameBytes());
    }
    const auto found = FindChannel<DecodingChannel>(channel);
    if (!found) return BASS_DATA_FAILED;
    // The float flag travels in the same number as the byte count and has to be removed before the
    // division. A remainder smaller than a frame is not filled.
    const std::size_t frames =
        found->Read(static_cast<float*>(buffer), (length & ~BASS_DATA_FLOAT) / found->FrameBytes());
    // No frames is an error only once the channel has stopped. One that is merely waiting for data
    // returns 0, and the caller can try again.
    if (!Check(frames > 0 || found->Activity() != BASS_ACTIVE_STOPPED, BASS_ERROR_ENDED)) return BASS_DATA_FAILED;
    return static_cast<std::uint32_t>(frames * found->FrameBytes());
}

const char* BASS_ChannelGetTags(SoundHandle channel, std::uint32_t kind) {
    const auto found = FindChannel(channel);
    if (!found) return nullptr;
    // Holding this set keeps `tag` valid even if the channel gets new tags meanwhile.
    const auto tags = found->Identity().events->CurrentTags();
    const auto tag = tags->find(kind);
    if (!Check(tag != tags->end(), BASS_ERROR_NOTAVAIL)) return nullptr;

    LentTags& lent = Immortal<LentTags>();
    std::lock_guard guard(lent.mutex);
    // The returned text lives until the same thread asks for the same kind again. The channel is
    // not part of the key, so asking another channel ends it too.
    lent.by_borrower[{std::this_thread::get_id(), kind}] = tags;
    return tag->second.c_str();
}

SoundHandle BASS_ChannelSetSync(SoundHandle channel, std::uint32_t type, SYNCPROC* proc, void* user) {
    // The flag is taken off only for this check; AddSync gets the full type and so learns that the
    // sync is to run once.
    const std::uint32_t kind = type & ~BASS_SYNC_ONETIME;
    const bool known = kind == BASS_SYNC_END || kind == BASS_SYNC_META || kind == BASS_SYNC_DOWNLOAD;
    const auto found = FindChannel(channel);
    if (!found || !Check(known && proc, BASS_ERROR_ILLPARAM)) return 0;
    const SoundHandle sync = NewHandle();
    found->Identity().events->AddSync(sync, channel, type, proc, user);
    return sync;
}

bool BASS_ChannelRemoveSync(SoundHandle channel, SoundHandle sync) {
    const auto found = FindChannel(channel);
    // The sync is looked up together with its channel's handle, and a failure is reported as a bad
    // handle.
    return found && Check(found->Identity().events->RemoveSync(channel, sync), BASS_ERROR_HANDLE);
}
