#pragma once

#include <memory>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/demuxer.h"

namespace sound {

// MP1, MP2, MP3 and ADTS, whose lengths and positions FFmpeg only estimates. Null when no frame is found.
// `input` must outlive the demuxer.
std::unique_ptr<Demuxer> OpenFrames(ByteInput& input, std::int64_t start, std::optional<std::int64_t> end);

}  // namespace sound
