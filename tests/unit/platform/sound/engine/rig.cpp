/*
 * Drives the real mixer and update thread from a test, with a source that reads its samples from a
 * Script and an output that counts wakes. Rig::Play renders the device's blocks itself and stops
 * at set points until the update thread has filled the buffer and pending notices have been
 * called, which makes results repeatable. The remaining functions generate signals, measure what
 * was heard and shorten common BASS calls. A source keeps a reference to its Script, and the
 * output one to the fixture's counter.
 */
#include "platform/sound/engine/rig.h"

#include <chrono>
#include <cmath>
#include <complex>
#include <future>
#include <numbers>
#include <random>
#include <thread>

#include "platform/sound/api/streams.h"
#include "platform/sound/channels/updater.h"
#include "platform/sound/output/mixer.h"

namespace sound::rig {
namespace {

class ScriptSource : public Source {
public:
    explicit ScriptSource(Script& script) : script_(script), info_{script.format, 128, false, script.tags} {}

    const SourceInfo& Info() const override { return info_; }
    std::optional<std::int64_t> Length() const override {
        return script_.live ? std::nullopt : std::optional<std::int64_t>(Frames());
    }
    // Handed to the script, so that the test decides when the download is over by calling it.
    void OnDownloaded(std::function<void()> arrived) override { script_.downloaded = std::move(arrived); }

    bool Seek(std::int64_t frame) override {
        if (!script_.live) next_ = frame;
        return !script_.live;
    }

    ReadResult Read(float* samples, std::size_t frames) override {
        const std::size_t channels = info_.format.channels;
        const auto change = script_.tag_changes.upper_bound(next_);
        // A block stops at the next tag change, so new tags always belong to the first frame of a
        // read. From frame 47000 with a change at 48000, a request for 4800 frames gets 1000, and
        // the next read brings the tags. The inner max keeps `end` from falling below next_, where
        // the unsigned difference would wrap.
        const std::size_t end = std::min({next_ + frames, Frames(), std::max(next_, script_.arrived.load()),
                                          change == script_.tag_changes.end() ? SIZE_MAX : change->first});
        ReadResult result;
        result.frames = end - next_;
        if (result.frames == 0) result.state = ReadState::kStarved;
        // Comes after the starved check because an empty read at the very end meets both
        // conditions and has to count as ended.
        if (end == Frames()) result.state = ReadState::kEnded;
        if (result.frames > 0 && script_.tag_changes.contains(next_)) result.new_tags = script_.tag_changes.at(next_);
        std::copy_n(script_.samples.begin() + next_ * channels, result.frames * channels, samples);
        next_ = end;
        return result;
    }

private:
    std::size_t Frames() const { return script_.samples.size() / info_.format.channels; }

    Script& script_;
    const SourceInfo info_;
    std::size_t next_ = 0;
};

class CountingOutput : public Output {
public:
    explicit CountingOutput(std::atomic<int>& wakes) : wakes_(wakes) {}
    void Wake() override { ++wakes_; }

private:
    std::atomic<int>& wakes_;
};

// Joins the update thread's round as its last client, and is done when a whole round has added nothing to the buffer.
class FullBufferWatch final : public Updater::Client {
public:
    explicit FullBufferWatch(SoundHandle channel) : channel_(channel) {}

    Updater::Delay Update() override {
        // The thread may call again after the promise is set, and setting it a second time would
        // throw.
        if (rounds_unchanged_ == 2) return Updater::kWhenWoken;
        const std::uint32_t buffered = BASS_ChannelGetData(channel_, nullptr, BASS_DATA_AVAILABLE);
        // Two equal readings in a row are needed. buffered_ starts at 0, so on an empty channel
        // the first reading matches without a round having passed.
        rounds_unchanged_ = std::exchange(buffered_, buffered) == buffered ? rounds_unchanged_ + 1 : 0;
        if (rounds_unchanged_ == 2) done.set_value();
        return Updater::Delay::zero();
    }

    std::promise<void> done;

private:
    const SoundHandle channel_;
    std::uint32_t buffered_ = 0;
    int rounds_unchanged_ = 0;
};

void AwaitUpdates(SoundHandle channel) {
    const auto watch = std::make_shared<FullBufferWatch>(channel);
    const auto done = watch->done.get_future();
    Immortal<Updater>().Add(watch);
    // The update thread may be asleep until woken, and the watch would then wait for its first
    // round.
    Immortal<Updater>().Wake();
    done.wait();
}

void AwaitNotices() {
    const auto called = std::make_shared<std::promise<void>>();
    const auto done = called->get_future();
    // A marker behind the notices already posted: once it is called, the earlier ones are done.
    // The lambda shares the promise because this function may return while set_value is still
    // finishing.
    std::make_shared<Notice>([called] { called->set_value(); })->Post();
    done.wait();
}

}  // namespace

Samples Tone(Format format, double hertz, double seconds, float level) {
    Samples samples;
    for (long frame = 0; frame < std::lround(seconds * format.rate); ++frame) {
        // Only the fraction of the current cycle goes into the sine, which keeps the phase small
        // and exact in long tones.
        const double phase = 2 * std::numbers::pi * std::fmod(hertz * frame / format.rate, 1);
        samples.insert(samples.end(), format.channels, level * static_cast<float>(std::sin(phase)));
    }
    return samples;
}

Samples Noise(Format format, double seconds) {
    std::minstd_rand random(1);
    std::uniform_real_distribution<float> level(-0.5f, 0.5f);
    // Frames are rounded before they are multiplied, so the result holds whole frames.
    Samples samples(std::lround(seconds * format.rate) * format.channels);
    for (float& sample : samples) sample = level(random);
    return samples;
}

Samples ChannelOf(std::span<const float> samples, int channels, int channel) {
    Samples mono;
    for (std::size_t i = channel; i < samples.size(); i += channels) mono.push_back(samples[i]);
    return mono;
}

std::span<const float> Between(const Samples& mono, double from, double to, int rate) {
    const auto at = [&](double seconds) {
        // Times past the end are clamped to it, so a large `to` means the rest. The span points
        // into `mono`, which has to stay alive.
        return mono.begin() + std::min<long>(std::lround(seconds * rate), mono.size());
    };
    return {at(from), at(to)};
}

float Peak(std::span<const float> samples) {
    float peak = 0;
    // std::max would drop a NaN and hide it. As infinity it stays the peak whatever follows.
    for (const float sample : samples) peak = std::isnan(sample) ? INFINITY : std::max(peak, std::abs(sample));
    return peak;
}

ToneFit FitTone(std::span<const float> mono, double hertz, int rate) {
    const std::complex<double> turn = std::polar(1.0, 2 * std::numbers::pi * hertz / rate);
    std::complex<double> phasor = 1;
    std::complex<double> sum = 0;
    double power = 0;
    for (const double sample : mono) {
        sum += sample * phasor;
        phasor *= turn;
        power += sample * sample / mono.size();
    }
    // Correlating with a turning phasor gives the level whatever the phase. A sine of 0.5 sums to
    // a quarter of the sample count, so this yields 0.5; its power of 0.125 equals level * level /
    // 2 and leaves a rest of 0. That holds for whole periods. The abs below guards the root
    // against a tiny negative from rounding.
    const double level = 2 * std::abs(sum) / mono.size();
    return {level, std::sqrt(std::abs(power - level * level / 2))};
}

float Roughness(std::span<const float> mono) {
    Samples bends;
    // A straight line gives 0 and a jump gives its own height: 0, 0, 0.5 bends by 0.5.
    for (std::size_t i = 2; i < mono.size(); ++i) bends.push_back(mono[i] - 2 * mono[i - 1] + mono[i - 2]);
    return Peak(bends);
}

double SoundingSeconds(std::span<const float> mono, float level, int rate) {
    // Trims quiet samples from the end only, so silence before or within the sound counts as part
    // of it.
    std::size_t frames = mono.size();
    while (frames > 0 && std::abs(mono[frames - 1]) <= level) --frames;
    return static_cast<double>(frames) / rate;
}

SoundHandle Open(Script& script, std::uint32_t flags) {
    return CreateStream(std::make_unique<ScriptSource>(script), flags);
}

SoundHandle OpenTempo(Script& script, std::uint32_t flags, SoundHandle* source) {
    const SoundHandle decoding = Open(script, BASS_STREAM_DECODE);
    if (source) *source = decoding;
    // The tempo stream owns the decoding one from here on, and freeing it frees both. `source` is
    // for looking at the inner channel, not for freeing it.
    return BASS_FX_TempoCreate(decoding, flags | BASS_FX_FREESOURCE);
}

double PositionOf(SoundHandle channel) {
    return BASS_ChannelBytes2Seconds(channel, BASS_ChannelGetPosition(channel, BASS_POS_BYTE));
}

bool SeekTo(SoundHandle channel, double seconds) {
    return BASS_ChannelSetPosition(channel, BASS_ChannelSeconds2Bytes(channel, seconds), BASS_POS_FLUSH);
}

Samples Decode(SoundHandle channel, double seconds) {
    Samples all;
    Samples block(8400);  // whole frames for any number of channels
    for (std::uint64_t left = BASS_ChannelSeconds2Bytes(channel, seconds); left > 0;) {
        const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, block.size() * sizeof(float)));
        const std::uint32_t got = BASS_ChannelGetData(channel, block.data(), wanted | BASS_DATA_FLOAT);
        // The usual way out, since the default of 1e6 seconds is far more than a script holds.
        if (got == BASS_DATA_FAILED || got == 0) break;
        all.insert(all.end(), block.begin(), block.begin() + got / sizeof(float));
        left -= got;
    }
    return all;
}

SoundHandle CountSync(SoundHandle channel, std::uint32_t type, std::atomic<int>& count) {
    // Atomic because the call may come from another thread. The counter has to outlive the sync,
    // which keeps its address.
    const auto proc = [](SoundHandle, SoundHandle, void* user) { ++*static_cast<std::atomic<int>*>(user); };
    return BASS_ChannelSetSync(channel, type, proc, &count);
}

bool Eventually(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

Rig::Rig() {
    BASS_SetConfig(BASS_CONFIG_BUFFER, 500);
    Immortal<Mixer>().SetOutput(std::make_unique<CountingOutput>(wakes));
}

Rig::~Rig() {
    BASS_Free();
    // The next test must not hear this one fade out.
    Play(0, 0.1);
}

Samples Rig::Play(SoundHandle channel, double seconds) {
    const std::size_t start = heard.size();
    Samples block(device.rate / 100 * device.Channels());
    for (long tick = 0; tick < std::lround(seconds * 100); ++tick) {
        // Refills every 200 ms of device time; the constructor sets the buffer to 500 ms.
        if (tick % 20 == 0) AwaitUpdates(channel);
        busy = Immortal<Mixer>().Render({device, block.data(), block.size() / device.Channels(), queued});
        heard.insert(heard.end(), block.begin(), block.end());
    }
    // Updates come first because they can post notices. Both waits also happen at 0 seconds, which
    // makes Play(stream, 0) a plain way to let the other threads catch up.
    AwaitUpdates(channel);
    AwaitNotices();
    return ChannelOf(std::span(heard).subspan(start), device.Channels());
}

}  // namespace sound::rig
