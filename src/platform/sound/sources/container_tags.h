#pragma once

#include "platform/sound/source.h"
#include "platform/sound/sources/ffmpeg.h"

namespace sound {

// What FFmpeg has read, as the name=value list of the container's kind, and the chapters as Vorbis comments.
Tags ReadContainerTags(const AVFormatContext& context, const AVStream& track);

}  // namespace sound
