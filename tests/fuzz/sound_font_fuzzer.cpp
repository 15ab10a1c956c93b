/*
 * Opens the input as a sound font and plays parts of one fixed song through it. The song is parsed
 * once and kept.
 */
#include "midi_playing.h"
#include "platform/sound/midi/builders.h"

using namespace sound::midi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The lowest key at the lowest velocity, the highest key on the percussion channel, a full
    // pitch bend and full modulation reach for the font's extremes.
    static const Song song = ParseSong(MidiFile({{{0, {0x90, 0, 1}},
                                                  {0, {0x90, 69, 127}},
                                                  {0, {0x99, 127, 100}},
                                                  {10, {0xE0, 127, 127}},
                                                  {20, {0xB0, 1, 127}},
                                                  {30, {0x80, 69, 0}}}}))
                                 .value();
    if (const auto font = OpenFont({reinterpret_cast<const char*>(data), size})) {
        PlayInPlaces(song, {font, 8000, 4, size % 2 == 0});
    }
    return 0;
}
