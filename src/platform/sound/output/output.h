// The border between the portable layer and a sound device.
#pragma once

#include <bit>
#include <cstddef>

#include "platform/sound/output/speakers.h"

namespace sound {

struct DeviceFormat {
    int rate = 0;
    Speakers speakers = 0;  // at most kMaxChannels

    int Channels() const { return std::popcount(speakers); }
    bool operator==(const DeviceFormat&) const = default;
};

// The next frames that a device wants.
struct DeviceBlock {
    DeviceFormat format;
    float* samples = nullptr;
    std::size_t frames = 0;
    std::size_t queued = 0;  // the frames that will be heard before these
};

// An open device with its thread, which calls Mixer::Render for as long as that has something to play.
// Destroying it ends the thread.
class Output {
public:
    virtual ~Output() = default;

    // There is something to play again. Must not wait.
    virtual void Wake() = 0;
};

}  // namespace sound
