#pragma once

#include <memory>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/demuxer.h"

namespace sound {

// Hands FFmpeg the links of a chain one by one: on its own it misses their lengths, comments and changes of format.
// `input` must outlive the demuxer. Null when the first link has no sound.
std::unique_ptr<Demuxer> OpenOgg(ByteInput& input, std::int64_t start);

}  // namespace sound
