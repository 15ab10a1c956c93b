// The sound layer on a device whose clock the test turns, with sources that the test writes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "platform/sound/output/output.h"
#include "platform/sound/sound.h"
#include "platform/sound/source.h"

namespace sound::rig {

using Samples = std::vector<float>;

constexpr int kRate = 48000;
constexpr Format kStereo{kRate, 2};
// From the layer's buffer to the device: its own fade delay.
constexpr std::size_t kDelayFrames = kRate / 200;

Samples Tone(Format format, double hertz, double seconds, float level = 0.5f);
// The same at every call.
Samples Noise(Format format, double seconds);
Samples ChannelOf(std::span<const float> samples, int channels, int channel = 0);
std::span<const float> Between(const Samples& mono, double from, double to, int rate = kRate);
float Peak(std::span<const float> samples);
// The level of one frequency in mono samples, and the RMS of all the rest.
struct ToneFit {
    double level;
    double rest;
};
ToneFit FitTone(std::span<const float> mono, double hertz, int rate = kRate);
// The largest second difference: small for a low tone however it is faded, large for a click.
float Roughness(std::span<const float> mono);
// Where the last sample above `level` is.
double SoundingSeconds(std::span<const float> mono, float level = 0.01f, int rate = kRate);

// What a test source plays. It may be changed while it plays where that is atomic.
struct Script {
    Format format = kStereo;
    Samples samples{};
    bool live = false;
    Tags tags{};
    std::map<std::size_t, Tags> tag_changes{};    // by frame
    std::atomic<std::size_t> arrived = SIZE_MAX;  // the source starves at this frame
    std::function<void()> downloaded{};           // set by the layer
};

// The script must outlive the stream.
SoundHandle Open(Script& script, std::uint32_t flags = 0);
SoundHandle OpenTempo(Script& script, std::uint32_t flags = 0, SoundHandle* source = nullptr);
double PositionOf(SoundHandle channel);
bool SeekTo(SoundHandle channel, double seconds);
// Up to that many seconds of a decoding channel.
Samples Decode(SoundHandle channel, double seconds = 1e6);
// A sync that counts its calls.
SoundHandle CountSync(SoundHandle channel, std::uint32_t type, std::atomic<int>& count);
bool Eventually(const std::function<bool()>& condition);

class Rig : public testing::Test {
protected:
    Rig();
    ~Rig() override;

    // Lets that much time pass on the device, which the update thread always keeps up with. Returns the first channel
    // of what was played, and adds all of it to `heard`. The syncs that are due have been called afterwards.
    Samples Play(SoundHandle channel, double seconds);

    DeviceFormat device{kRate, 0x3};
    std::size_t queued = 0;  // the device's own latency in frames
    Samples heard;
    bool busy = false;  // what the mixer last said
    std::atomic<int> wakes = 0;
};

}  // namespace sound::rig
