#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sound::midi {

// One channel.
using SampleData = std::vector<std::int16_t>;

// What a font reads for a sample of its index: one channel or two, all of a length. A sample of a file of its own
// brings the rate and the loop that the index does not know.
struct Sample {
    std::vector<SampleData> channels;  // none when the sample is damaged or missing
    std::uint32_t rate = 0;            // 0 for the index's
    std::int64_t loop_start = 0;       // in frames, the end past the loop; both 0 for none
    std::int64_t loop_end = 0;
    // Of an empty one, the frames that its decoding went through before it failed; none where the reader cannot tell.
    std::optional<std::int64_t> frames_tried;

    bool empty() const { return channels.empty(); }
    std::int64_t Frames() const { return channels.empty() ? 0 : std::ssize(channels[0]) * std::ssize(channels); }
};

// Empty when the bytes are really compressed.
SampleData DecodePlainSample(std::string_view bytes);
// Empty when the bytes are damaged or hold more than `maxFrames`.
SampleData DecodeVorbisSample(std::string_view bytes, std::size_t maxFrames);

}  // namespace sound::midi
