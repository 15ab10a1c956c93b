// An SFZ instrument as a font of one preset, which every channel plays, drums or not.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/midi/font_index.h"
#include "platform/sound/midi/sfz_reader.h"

namespace sound::midi {

struct SfzInstrument {
    FontIndex index;
    // By sample number: the name that the regions give, after their default_path, with forward slashes.
    std::vector<std::string> sample_names;
};

// Whether a sample's file can be read, by the name as above.
using SfzSampleCheck = std::function<bool(const std::string& name)>;

// A region whose sample is missing, or that no key or velocity can reach, is left out. None when no region is left.
std::optional<SfzInstrument> BuildSfzInstrument(const std::vector<SfzOpcodes>& regions, const SfzSampleCheck& exists);

// A MIDI key, by number or by name: c4 is 60, c#4 and db4 61.
std::optional<int> ParseSfzKey(std::string_view text);

}  // namespace sound::midi
