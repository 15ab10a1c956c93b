#pragma once

#include <filesystem>
#include <memory>

#include "platform/sound/midi/sound_font.h"

namespace sound::midi {

// Reads the instrument and finds its samples; they are decoded when they are asked for. Null when no region has a
// sample that can be found.
std::shared_ptr<SoundFont> OpenSfzFont(const std::filesystem::path& path);

}  // namespace sound::midi
