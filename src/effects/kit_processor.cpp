/*
 * Plays a source channel through a time-stretch kit as a stream of its own. The sound layer's
 * callback reaches Fill, which drives ProcessNextBlock until the FIFO covers the request, then
 * empties that much of it. The state goes from live through draining to ended, and Restart makes
 * it live again for a new stream, a seek or a replay. Positions come from the timeline, which
 * turns the time heard at the output into a time in the source.
 */
#include "effects/kit_processor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "effects/channel_time.h"

namespace {

// Keeps the speed well above zero: a tempo of -75 at a rate of 0.25 would give 0.0625, and is
// raised to this.
constexpr double kSlowestSpeed = 0.1;

}  // namespace

SoundHandle KitProcessor::CreateStream(SoundHandle source, float sampleRate) {
    const std::lock_guard lock(mutex_);
    if (Prepare(source, sampleRate)) {
        // The callback gets `this`, so the processor has to outlive the stream.
        output_ = BASS_StreamCreate(sample_rate_, channels_, BASS_SAMPLE_FLOAT, stream_proc_, this);
    }
    if (!output_) source_ = 0;
    return output_;
}

// Running out of memory while the kit is set up counts as a refusal and does not reach the caller
// as an exception.
bool KitProcessor::Prepare(SoundHandle source, float sampleRate) try {
    BASS_CHANNELINFO info;
    if (!BASS_ChannelGetInfo(source, &info)) return false;
    source_ = source;
    sample_rate_ = static_cast<int>(sampleRate);
    channels_ = static_cast<int>(info.chans);
    // The format is stored before this, so that the subclass can read it through SampleRate and
    // Channels.
    if (!ConfigureKit()) return false;
    Restart();
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

void KitProcessor::ReleaseStream() {
    // The callback takes the mutex itself, so waiting for it here with the mutex held would block
    // both for good. Once the stream is freed, the fields can be cleared.
    if (const SoundHandle output = Get(output_)) BASS_StreamFree(output);
    const std::lock_guard lock(mutex_);
    output_ = source_ = 0;
    fifo_.clear();
}

void KitProcessor::Set(float& setting, float value) {
    // The old setting stays. The clamp in Speed would not stop a NaN, as it compares false with
    // both limits.
    if (!std::isfinite(value)) return;
    const std::lock_guard lock(mutex_);
    setting = value;
    // Without an output there is nothing to update: ConfigureKit reads the settings when the next
    // stream is made.
    if (output_) ApplySpeedAndPitch();
}

double KitProcessor::Speed(double fastest) const {
    return std::clamp((tempo_ + 100.0) / 100 * rate_, kSlowestSpeed, fastest);
}

double KitProcessor::GetLength() const { return ChannelLength(Get(source_)); }

double KitProcessor::GetPosition() const {
    const SoundHandle output = Get(output_);
    if (!output) return 0;
    // The output counts what has been heard since its buffer was last dropped, which is when the timeline began.
    const double heard = ChannelPosition(output);
    const std::lock_guard lock(mutex_);
    return timeline_.SourceAt(heard);
}

void KitProcessor::SetPosition(double seconds) {
    const SoundHandle output = Get(output_);
    if (!output) return;
    // Left playing, the output would ask for audio during the seek, get none, and stall.
    const std::uint32_t activity = BASS_ChannelIsActive(output);
    const bool playing = activity == BASS_ACTIVE_PLAYING || activity == BASS_ACTIVE_STALLED;
    if (playing) BASS_ChannelPause(output);
    Seek(output, seconds);
    if (playing) BASS_ChannelPlay(output, false);
}

void KitProcessor::Seek(SoundHandle output, double seconds) {
    std::unique_lock lock(mutex_);
    // When the source cannot seek, nothing has been cleared yet, and playing goes on from the old
    // place.
    if (!SeekChannel(source_, seconds)) return;
    Restart();
    seeking_ = true;
    // Resetting the output waits for the callback, which wants the mutex. Should the callback get
    // in between, `seeking_` makes it return nothing, so the new audio stays in the FIFO.
    lock.unlock();
    BASS_ChannelSetPosition(output, 0, BASS_POS_BYTE);
    lock.lock();
    seeking_ = false;
}

void KitProcessor::Restart() {
    state_ = State::kLive;
    fifo_.clear();
    samples_out_ = 0;
    // The source has to stand at its new place by now, because the timeline starts from there.
    timeline_.Restart(ChannelPosition(source_));
    RestartKit();
}

std::span<const float> KitProcessor::ReadSource(int maxFrames) {
    read_buffer_.resize(maxFrames * channels_);
    const auto wanted = static_cast<std::uint32_t>(read_buffer_.size() * sizeof(float));
    const std::uint32_t bytes = BASS_ChannelGetData(source_, read_buffer_.data(), wanted | BASS_DATA_FLOAT);
    return {read_buffer_.data(), bytes == BASS_DATA_FAILED ? 0 : bytes / sizeof(float)};
}

void KitProcessor::MarkPosition(int inputLag, int outputLag) {
    // Counts the frames delivered since the restart, whether taken or still waiting: 88200 stereo
    // samples are 44100 frames, one second at 44100 Hz.
    const double delivered = static_cast<double>(samples_out_ + fifo_.size()) / channels_;
    timeline_.Mark((delivered + outputLag) / sample_rate_,
                   ChannelPosition(source_) - static_cast<double>(inputLag) / sample_rate_);
}

// An exception must not pass into the sound layer, so lack of memory ends the stream instead.
std::uint32_t KitProcessor::FillStream(void* buffer, std::uint32_t length, void* user) try {
    return static_cast<KitProcessor*>(user)->Fill({static_cast<float*>(buffer), length / sizeof(float)});
} catch (const std::bad_alloc&) {
    return BASS_STREAMPROC_END;
}

std::uint32_t KitProcessor::Fill(std::span<float> buffer) {
    const std::lock_guard lock(mutex_);
    if (seeking_) return 0;
    // Being asked again after the end means that the stream is played once more.
    if (state_ == State::kEnded && SeekChannel(source_, 0)) Restart();

    // A block may yield less than was asked for, or more; the surplus waits in the FIFO for the
    // next call.
    while (state_ == State::kLive && fifo_.size() < buffer.size()) {
        if (!ProcessNextBlock()) state_ = State::kDraining;
    }
    const std::size_t count = std::min(fifo_.size(), buffer.size());
    // Silence fills whatever the last samples leave of the buffer.
    std::fill(std::copy_n(fifo_.begin(), count, buffer.begin()), buffer.end(), 0.0f);
    fifo_.erase(fifo_.begin(), fifo_.begin() + count);
    samples_out_ += count;

    // Checked after the samples are taken, so the end is reported together with the last of them.
    if (state_ == State::kDraining && fifo_.empty()) state_ = State::kEnded;
    return static_cast<std::uint32_t>(buffer.size_bytes()) | (state_ == State::kEnded ? BASS_STREAMPROC_END : 0);
}
