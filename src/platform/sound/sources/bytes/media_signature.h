// Tells audio and video from text by their first bytes, for an answer that should be text but may come from an address
// that serves sound.
#pragma once

#include <cstddef>
#include <string_view>

namespace sound {

// As much of a body's start as StartsLikeMedia needs: room for a run of bare frames at any bitrate.
constexpr std::size_t kMediaOpeningBytes = 16 * 1024;

// Whether `opening`, the first kMediaOpeningBytes of a body or, with `whole`, all of a shorter one, is audio or video:
// the signature of a known container, an ID3v2 tag, or a run of bare MPEG audio or ADTS frames or of transport stream
// packets.
bool StartsLikeMedia(std::string_view opening, bool whole);

}  // namespace sound
