/*
 * Decodes ahead into a buffer that the voice shares, and passes on what has been heard. Update
 * first delivers the heard slices to the events and taps, then reads another block if the buffer
 * wants one. The base class's chain works on blocks on their way into the buffer, while
 * last_chain_ is handed to the voice. Play gives the voice to the mixer and the channel to the
 * updater. delivering_ guards the taps and keeps deliveries in order.
 */
#include "platform/sound/channels/playable_channel.h"

#include <algorithm>

#include "platform/sound/channels/samples.h"
#include "platform/sound/config.h"
#include "platform/sound/output/mixer.h"
#include "platform/sound/threads/immortal.h"

namespace sound {
namespace {

// A priority of -1000 still runs before the buffer; -1001 goes to last_chain_.
constexpr int kLowestEarlyPriority = -1000;
constexpr float kMaxRateFactor = 16;
constexpr float kMaxVolume = 1000;
constexpr float kMinBufferSeconds = 0.1f;
constexpr float kMaxBufferSeconds = 10;
// Enough for the device's first gulp, and little enough to be decoded in a moment.
constexpr double kReadySeconds = 0.07;
// Short blocks, since a seek or a change of effects waits for the one in progress.
constexpr int kBlocksPerSecond = 40;
constexpr Updater::Delay kStarvedDelay{20};

}  // namespace

PlayableChannel::PlayableChannel(ChannelIdentity identity, std::unique_ptr<Feed> feed)
    : Channel(std::move(identity), std::move(feed)),
      buffer_(std::make_shared<PlaybackBuffer>(Identity().format.channels)),
      last_chain_(std::make_shared<DspChain>(Identity().handle, Identity().format.channels)),
      voice_(std::make_shared<Voice>(Identity().format, buffer_, last_chain_)),
      buffer_seconds_(std::clamp(CurrentConfig().buffer_ms / 1000.0f, kMinBufferSeconds, kMaxBufferSeconds)) {
    SizeBuffer();
}

std::uint32_t PlayableChannel::Activity() const {
    const std::uint32_t activity = buffer_->Activity();
    // Only the answer changes; the buffer stays in its playing state.
    return activity == BASS_ACTIVE_PLAYING && Immortal<Mixer>().IsDeviceLost() ? BASS_ACTIVE_STALLED : activity;
}

std::optional<float> PlayableChannel::Attribute(std::uint32_t attribute) const {
    switch (attribute) {
        case BASS_ATTRIB_FREQ:
            return voice_->Frequency();
        case BASS_ATTRIB_VOL:
            return voice_->Volume();
        case BASS_ATTRIB_BUFFER:
            return buffer_seconds_.load();
        default:
            return Channel::Attribute(attribute);
    }
}

bool PlayableChannel::SetAttribute(std::uint32_t attribute, float value) {
    const auto rate = static_cast<float>(Identity().format.rate);
    switch (attribute) {
        case BASS_ATTRIB_FREQ:
            // A 44100 Hz stream takes 2756.25 to 705600 Hz.
            if (value < rate / kMaxRateFactor || value > rate * kMaxRateFactor) return false;
            voice_->SetFrequency(value);
            break;
        case BASS_ATTRIB_BUFFER:
            buffer_seconds_ = std::clamp(value, kMinBufferSeconds, kMaxBufferSeconds);
            break;
        case BASS_ATTRIB_VOL:
            if (value < 0 || value > kMaxVolume) return false;
            voice_->SetVolume(value);
            // The volume has no bearing on the buffer's size, so it skips the resizing and the
            // wake-up below.
            return true;
        default:
            return Channel::SetAttribute(attribute, value);
    }
    SizeBuffer();
    Immortal<Updater>().Wake();
    return true;
}

// The buffer is measured in the time that it takes to hear, so it lasts as long at any rate.
void PlayableChannel::SizeBuffer() {
    // At 44100 Hz and half a second this is 22050 frames; at twice the frequency it is 44100,
    // which again last half a second.
    const double frequency = voice_->Frequency();
    buffer_->SetSize(static_cast<std::size_t>(frequency * buffer_seconds_),
                     static_cast<std::size_t>(frequency * kReadySeconds));
}

std::shared_ptr<DspChain> PlayableChannel::ChainFor(int priority) const {
    return priority < kLowestEarlyPriority ? last_chain_ : Channel::ChainFor(priority);
}

bool PlayableChannel::Play(bool restart) {
    // A stream that has played out starts over even without `restart`. On a closed channel Seek
    // fails, and so does Play.
    if ((restart || buffer_->HasPlayedOut()) && !Seek(0)) return false;
    // The exchange lets only the first Play register, even when several threads call at once. The
    // updater gets a weak pointer, which does not keep the channel alive. It could not be had in
    // the constructor, where weak_from_this is still empty.
    if (!started_.exchange(true)) {
        Immortal<Mixer>().Add(voice_);
        Immortal<Updater>().Add(weak_from_this());
    }
    buffer_->SetState(BASS_ACTIVE_PLAYING);
    if (buffer_->IsFlowing()) Immortal<Mixer>().WakeDevice();
    Immortal<Updater>().Wake();
    return true;
}

void PlayableChannel::Halt(std::uint32_t state) { buffer_->SetState(state); }

void PlayableChannel::OnSeeked(std::int64_t frame) {
    // Seek has reset only the base class's chain.
    last_chain_->Reset();
    {
        std::lock_guard guard(delivering_);
        // Restart hands back what was heard before the seek. It is delivered under the same lock,
        // so it reaches the taps ahead of anything from the new place.
        Deliver(buffer_->Restart(static_cast<double>(frame)));
    }
    Immortal<Updater>().Wake();
}

// The order matters. Channel::Close waits for the block in progress and takes the feed away, so
// FillBlock can write nothing more when the buffer is emptied for the last time.
void PlayableChannel::Close() {
    Halt(BASS_ACTIVE_STOPPED);
    voice_->Retire();
    Channel::Close();
    last_chain_->Close();

    std::vector<std::shared_ptr<RecordingTap>> taps;
    {
        std::lock_guard guard(delivering_);
        Deliver(buffer_->Restart(0));
        taps.swap(taps_);
        // Set under the lock that AddTap checks it with, so a tap is either among those told below
        // or refused.
        closed_ = true;
    }
    for (const auto& tap : taps) tap->OnChannelFreed();
}

bool PlayableChannel::AddTap(std::shared_ptr<RecordingTap> tap) {
    std::lock_guard guard(delivering_);
    if (closed_) return false;
    // What was heard up to now goes to the earlier taps only, so the new one starts with what
    // comes next.
    Deliver(buffer_->Collect());
    taps_.push_back(std::move(tap));
    return true;
}

void PlayableChannel::RemoveTap(const RecordingTap* tap) {
    std::lock_guard guard(delivering_);
    // What was heard up to now still belongs to the tap, so it is delivered before the tap goes.
    Deliver(buffer_->Collect());
    std::erase_if(taps_, [=](const auto& other) { return other.get() == tap; });
}

Updater::Delay PlayableChannel::Update() {
    {
        std::lock_guard guard(delivering_);
        Deliver(buffer_->Collect());
    }
    const bool wanting = buffer_->WantsFrames();
    // One block per call and no delay after it, so an emptied buffer fills in short steps and a
    // seek can get in between.
    if (wanting && FillBlock()) return Updater::Delay::zero();

    const std::uint32_t activity = buffer_->Activity();
    // Nothing is left to do until Play, a seek or a new setting wakes the updater.
    if (activity == BASS_ACTIVE_STOPPED || activity == BASS_ACTIVE_PAUSED) return Updater::kWhenWoken;
    // Whatever the two settings say, the buffer is topped up while most of it is left.
    const Updater::Delay period(std::min(CurrentConfig().update_period_ms, static_cast<int>(buffer_seconds_ * 333)));
    // Wanting frames at this point means that the feed had none, so it is tried again within 20
    // ms.
    return wanting ? std::min(period, kStarvedDelay) : period;
}

// False when the feed has nothing for now.
bool PlayableChannel::FillBlock() {
    const Format format = Identity().format;
    // At 44100 Hz a block is 1102 frames. The lower bound keeps rates under 40 from giving an
    // empty block.
    const std::size_t frames = std::clamp<std::size_t>(format.rate / kBlocksPerSecond, 1, kMaxBlockFrames);
    // Reading and writing share one hold on the feed. Otherwise a seek could restart the buffer in
    // between, and frames from the old place would land in it.
    return WithFeed([&](Feed& feed) {
        std::vector<float> samples(frames * format.channels);
        const Piece piece = Process(feed, samples.data(), frames);
        const bool wasFlowing = buffer_->IsFlowing();
        buffer_->Write({piece, std::move(samples)});
        // The device is woken only when this block sets the buffer flowing, not for each block.
        if (!wasFlowing && buffer_->IsFlowing()) Immortal<Mixer>().WakeDevice();
        return piece.state != ReadState::kStarved;
    });
}

// Callers hold delivering_, since the taps are read here. New tags are reported before the samples
// they come with, and the end after the last slice.
void PlayableChannel::Deliver(const PlaybackBuffer::Heard& heard) {
    for (const auto& slice : heard.slices) {
        if (slice.new_tags) Identity().events->TagsHeard(slice.new_tags);
        for (const auto& tap : taps_) tap->Write(slice.samples);
    }
    if (heard.end) Identity().events->EndHeard();
}

}  // namespace sound
