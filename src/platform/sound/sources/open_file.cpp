/*
 * Opens the file at a path and wraps its media in a Decoder, giving back either the opened decoder
 * or a null source with a BASS error code.
 */
#include "platform/sound/sound.h"
#include "platform/sound/sources/disk_file.h"
#include "platform/sound/sources/media.h"
#include "platform/sound/sources/open.h"

namespace sound {

OpenResult OpenFileSource(const std::filesystem::path& path) try {
    auto file = DiskFile::Open(path);
    if (!file) return {nullptr, BASS_ERROR_FILEOPEN};
    // Only the extension matters, and those that matter are ASCII.
    const std::wstring extension = path.extension().native();
    auto decoder =
        std::make_unique<Decoder>(OpenMedia(std::move(file), std::string(extension.begin(), extension.end())));
    if (const int error = decoder->Open()) return {nullptr, error};
    return {std::move(decoder)};
} catch (const std::bad_alloc&) {
    // The function-level try also covers the allocations for the extension strings.
    return {nullptr, BASS_ERROR_MEM};
}

}  // namespace sound
