#pragma once

#include <memory>

#include "platform/sound/midi/midi_source.h"
#include "platform/sound/midi/song.h"

namespace sound::midi {

// A stereo source that plays the song. The song has at least one event, and the configuration a font.
std::unique_ptr<MidiSource> MakeSongSource(Song song, const MidiConfig& config);

}  // namespace sound::midi
