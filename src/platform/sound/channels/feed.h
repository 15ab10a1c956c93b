#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/sound/source.h"

namespace sound {

// A run of frames, and where in the source they come from.
struct Piece {
    std::size_t frames = 0;
    ReadState state = ReadState::kMore;
    double position = 0;                     // the source frame that the first one stands for
    double step = 1;                         // source frames per frame
    std::shared_ptr<const Tags> new_tags{};  // when they change with the first one

    double PositionAt(std::size_t frame) const { return position + static_cast<double>(frame) * step; }
    double EndPosition() const { return PositionAt(frames); }
};

// What a channel draws its frames from: a source as it is, or another channel stretched.
// One thread at a time calls Read and Seek. Any thread may call the rest.
class Feed {
public:
    virtual ~Feed() = default;

    // May deliver fewer frames than asked for.
    virtual Piece Read(float* samples, std::size_t frames) = 0;
    virtual bool Seek(std::int64_t frame) = 0;
    virtual std::optional<std::int64_t> Length() const = 0;
    // By BASS_ATTRIB_*. None, or false, for an attribute that the feed lacks or a value that it cannot take.
    virtual std::optional<float> Attribute(std::uint32_t attribute) const = 0;
    virtual bool SetAttribute(std::uint32_t /*attribute*/, float /*value*/) { return false; }
};

}  // namespace sound
