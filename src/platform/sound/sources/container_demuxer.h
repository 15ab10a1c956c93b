// The formats that FFmpeg takes apart for us.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/demuxer.h"

namespace sound {

// Both give null when there is no sound track.

// Reads `input`, which must outlive it, and nothing else: the file cannot make it open another file or a URL.
std::unique_ptr<Demuxer> OpenContainer(ByteInput& input, const AVInputFormat& format);
// `context` brings the callbacks through which the playlists and segments are fetched.
std::unique_ptr<Demuxer> OpenHlsPlaylist(av::Input context, const std::string& url);

}  // namespace sound
