// Tells from the bytes what they are, and picks the demuxer for them.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/sources/decoder.h"

namespace sound {

// `name` only settles what the content leaves open: the oldest tracker files have no signature.
Media OpenMedia(std::shared_ptr<ByteInput> input, const std::string& name);

bool IsHlsPlaylist(ByteInput& input);

}  // namespace sound
