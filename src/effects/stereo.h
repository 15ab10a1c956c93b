// What the stereo DSPs share.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sound/sound.h"

constexpr int kSides = 2;  // left, right

// A DSP's block as interleaved samples, fit to be remembered by a filter. Empty unless the channel is stereo.
std::span<float> TakeStereoBlock(SoundHandle channel, void* buffer, std::uint32_t length);

// Scales what differs between the sides: 0 gives mono and 1 changes nothing.
void ScaleStereoWidth(std::span<float> samples, float width);
