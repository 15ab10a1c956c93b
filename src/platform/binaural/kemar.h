// The head-related impulse responses of the KEMAR dummy head, measured by Bill Gardner and Keith Martin at the MIT
// Media Lab. The build makes the table with make_kemar_table.py.
#pragma once

#include <cstdint>
#include <span>

#include "platform/binaural/binaural.h"

namespace binaural {

constexpr int kEars = 2;  // left, right
constexpr int kKemarRate = 44100;
constexpr int kKemarTaps = 256;

struct Measurement {
    Vector direction;
    std::int16_t taps[kEars][kKemarTaps];  // in units of kKemarScale
};

extern const std::span<const Measurement> kKemarMeasurements;
extern const float kKemarScale;

}  // namespace binaural
