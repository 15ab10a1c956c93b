#pragma once

#include <array>
#include <cstdint>

#include "platform/sound/format.h"

namespace sound {

// A set of speakers, one bit each as in a WAVE channel mask. Channels come in the order of their bits.
using Speakers = std::uint32_t;

// The speakers that a stream of that many channels is meant for.
Speakers StandardSpeakers(int channels);

// The gain from each channel of a stream, the second index, to each channel of a device.
using SpeakerMatrix = std::array<std::array<float, kMaxChannels>, kMaxChannels>;

// A channel whose speaker the device lacks goes to the nearest ones, and the whole is turned down so far that it cannot
// clip. Mono goes to both front speakers at its full level.
SpeakerMatrix MapSpeakers(int channels, Speakers device);

}  // namespace sound
