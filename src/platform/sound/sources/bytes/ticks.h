#pragma once

#include <cstdint>

namespace sound {

// Time inside a source. At every usual sample rate a sample lasts a whole number of ticks.
using Ticks = std::int64_t;
constexpr int kTicksPerSecond = 705'600'000;

}  // namespace sound
