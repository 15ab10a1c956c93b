/*
 * Opens fonts and songs from files, telling the kinds apart by their first bytes. Fonts go to the
 * RIFF or the SFZ loader; songs are read into memory, parsed and handed on with the configuration
 * to become a source.
 */
#include "platform/sound/midi/midi_source.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/sound/midi/sfz_font.h"
#include "platform/sound/midi/song.h"
#include "platform/sound/midi/song_source.h"
#include "platform/sound/midi/sound_font.h"
#include "platform/sound/sound.h"

namespace sound {
namespace {

// Hours of the busiest music take less.
constexpr std::size_t kMaxSongSize = 32 << 20;

// A file shorter than maxSize gives all that it has, and a longer one is cut there. A missing
// file, or a read that falls short of the expected size, gives nothing.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t maxSize) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::string bytes(std::min<std::uintmax_t>(size, maxSize), '\0');
    std::ifstream file(path, std::ios::binary);
    if (!file.read(bytes.data(), std::ssize(bytes))) return std::nullopt;
    return bytes;
}

}  // namespace

std::shared_ptr<SoundFont> LoadSoundFont(const std::filesystem::path& path) {
    // An SF2 or SF3 file says what it is in its first bytes; an SFZ instrument is text.
    if (ReadFileStart(path, 4).value_or("") == "RIFF") {
        // The file is opened afresh, so the font's stream starts at its first byte and not after
        // the signature.
        return SoundFont::Open(std::make_unique<std::ifstream>(path, std::ios::binary));
    }
    return midi::OpenSfzFont(path);
}

bool IsMidiFile(const std::filesystem::path& path) {
    return midi::HasSongSignature(ReadFileStart(path, midi::kSongSignatureSize).value_or(""));
}

OpenResult OpenMidiSource(const std::filesystem::path& path, const MidiConfig& config) {
    const std::optional<std::string> bytes = ReadFileStart(path, kMaxSongSize);
    if (!bytes) return {nullptr, BASS_ERROR_FILEOPEN};
    std::optional<midi::Song> song = midi::ParseSong(*bytes);
    // The song is parsed before the font is checked, so a file that is no song is reported as such
    // even when no font is set.
    if (!song) return {nullptr, BASS_ERROR_FILEFORM};
    if (!config.font) return {nullptr, BASS_ERROR_CODEC};
    if (config.rate <= 0) return {nullptr, BASS_ERROR_FORMAT};
    return {midi::MakeSongSource(std::move(*song), config)};
}

}  // namespace sound
