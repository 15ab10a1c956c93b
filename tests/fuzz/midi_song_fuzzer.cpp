/*
 * Reads the input as a song and, if that succeeds, plays parts of it through one small font, which
 * is built on the first run and kept for later ones.
 */
#include "midi_playing.h"
#include "platform/sound/midi/builders.h"

using namespace sound::midi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto font = OpenFont(
        TestFont{{{0, 0, {SampleZone()}}, {128, 0, {SampleZone({{kSampleMode, 0}, {kExclusiveClass, 1}})}}}}.Bytes());
    if (std::optional<Song> song = ParseSong({reinterpret_cast<const char*>(data), size})) {
        PlayInPlaces(std::move(*song), {font, 8000, 4, false});
    }
    return 0;
}
