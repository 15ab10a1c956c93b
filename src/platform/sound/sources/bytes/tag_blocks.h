// Finds the tags that the sound layer hands out as they are stored.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/sound/source.h"
#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/bytes/tag_text.h"

namespace sound {

// No more of one tag is read, whatever size it claims.
constexpr std::size_t kMaxTagBytes = 16 * 1024 * 1024;
constexpr std::size_t kId3v2HeaderBytes = 10;

// The bytes that the ID3v2 tag at the front of `bytes` claims to take; 0 when there is no such tag.
std::int64_t Id3v2Size(std::string_view bytes);

struct StoredTags {
    Tags tags;
    // What lies between the tags at the two ends of the file.
    std::int64_t content_start = 0;
    std::optional<std::int64_t> content_end;
};

// ID3v2 (in front, or inside a WAV, AIFF, DSF or DFF file), ID3v1, APE and the comments of a FLAC file.
// An ID3v2 tag that is cut short, by the file or by kMaxTagBytes, gets a header that says so.
StoredTags ReadStoredTags(ByteInput& input);

// `block` starts with the length of the vendor text. Pictures are left out, and chapters are numbered from 1.
TagList ParseVorbisComments(std::string_view block);

}  // namespace sound
