#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sound::midi {

// One channel.
using SampleData = std::vector<std::int16_t>;

// Empty when the bytes are really compressed.
SampleData DecodePlainSample(std::string_view bytes);
// Empty when the bytes are damaged or hold more than `maxFrames`.
SampleData DecodeVorbisSample(std::string_view bytes, std::size_t maxFrames);

}  // namespace sound::midi
