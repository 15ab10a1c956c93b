#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sound/source.h"

namespace sound {

struct NetworkConfig {
    std::string user_agent;
    int timeout_ms = 5000;
    int buffer_ms = 5000;
    int prebuffer_percent = 75;
    // Even a file is read as it arrives, without a copy: it has no length and cannot be sought.
    bool as_it_comes = false;
};

// Any sampled or tracker format; MIDI files have midi/midi_source.h.
OpenResult OpenFileSource(const std::filesystem::path& path);
// Returns within the time-out.
OpenResult OpenUrlSource(const std::string& url, const NetworkConfig& config);
// Whether the decoders at hand read the format family that a plug-in's file name stands for.
bool ReadsPluginFamily(std::wstring_view fileName);

}  // namespace sound
