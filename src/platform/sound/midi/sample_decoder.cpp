/*
 * Turns the bytes of one single-channel sample into 16-bit frames, by a plain copy or through
 * vorbisfile reading from memory, and gives an empty sample rather than a partial one when it
 * refuses them.
 */
#include "platform/sound/midi/sample_decoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/sound/midi/byte_reader.h"

namespace sound::midi {
namespace {

// The plain copy and the byte order asked of ov_read both yield little-endian frames, which are
// then used as native integers.
static_assert(std::endian::native == std::endian::little);

std::size_t ReadBytes(void* buffer, std::size_t size, std::size_t count, void* reader) {
    return static_cast<ByteReader*>(reader)->Take(size * count).copy(static_cast<char*>(buffer), size * count) / size;
}

}  // namespace

SampleData DecodePlainSample(std::string_view bytes) {
    // Compressed data played as it stands would be noise at full scale.
    constexpr std::string_view kOggPageStart("OggS\0", 5);
    const std::size_t frames = bytes.size() / sizeof(std::int16_t);
    if (frames == 0 || bytes.find(kOggPageStart) != std::string_view::npos) return {};
    SampleData sample(frames);
    std::memcpy(sample.data(), bytes.data(), frames * sizeof(std::int16_t));
    return sample;
}

SampleData DecodeVorbisSample(std::string_view bytes, std::size_t maxFrames) {
    ByteReader reader(bytes);
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, {ReadBytes, nullptr, nullptr, nullptr}) != 0) return {};
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> owner(&file, ov_clear);

    SampleData sample;
    std::array<std::int16_t, 4096> block;
    // A sample of exactly `maxFrames` needs one more pass, in which ov_read reports the end, so
    // equality must not stop the loop.
    while (sample.size() <= maxFrames) {
        const long size = ov_read(&file, reinterpret_cast<char*>(block.data()), sizeof block, /*bigendianp=*/0,
                                  sizeof(std::int16_t), /*sgned=*/1, nullptr);
        if (size == 0) {
            sample.shrink_to_fit();
            return sample;
        }
        // A chained stream may change its channel count midway, so the count is looked at after
        // each block.
        if (size < 0 || ov_info(&file, -1)->channels != 1) break;
        sample.insert(sample.end(), block.begin(), block.begin() + size / sizeof(std::int16_t));
    }
    return {};
}

}  // namespace sound::midi
