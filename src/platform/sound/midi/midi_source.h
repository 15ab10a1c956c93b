#pragma once

#include <filesystem>
#include <memory>

#include "platform/sound/source.h"

namespace sound {

class SoundFont;

// Null when the file is no usable SF2 or SF3 font, nor an SFZ instrument with a sample that can be found.
std::shared_ptr<SoundFont> LoadSoundFont(const std::filesystem::path& path);

struct MidiConfig {
    std::shared_ptr<SoundFont> font;
    int rate = 44100;
    int max_voices = 128;
    bool sinc_interpolation = false;
};

class MidiSource : public Source {
public:
    // Called like Read and Seek: by one thread at a time.
    virtual void SetFont(std::shared_ptr<SoundFont> font) = 0;
};

// Judges by the file's first bytes, whatever its name.
bool IsMidiFile(const std::filesystem::path& path);
// The source is a MidiSource. Without a font nothing could be heard, so that is BASS_ERROR_CODEC.
OpenResult OpenMidiSource(const std::filesystem::path& path, const MidiConfig& config);

}  // namespace sound
