#pragma once

#include <cstddef>
#include <memory>

#include "platform/sound/format.h"

namespace soundtouch {
class SoundTouch;
}

namespace sound {

// The attributes of a tempo stream, as floats since they are set and read as such.
struct TempoSettings {
    float tempo_percent = 0;
    float pitch_semitones = 0;
    float frequency = 0;  // Hz at which the source is taken to run
    float prevent_click = 0;

    float anti_alias = 1;
    float anti_alias_length = 32;
    float quick_seek = 0;
    float sequence_ms = 82;  // this and the next: 0 follows the tempo
    float seek_window_ms = 28;
    float overlap_ms = 8;

    bool operator==(const TempoSettings&) const = default;
};

// One unbroken run of SoundTouch.
class Stretcher {
public:
    Stretcher(Format format, const TempoSettings& settings);
    ~Stretcher();

    // Whether the run can go on with these settings without a click.
    bool CanAdopt(const TempoSettings& settings) const;
    // They hold for the frames that have not been made yet.
    void Adopt(const TempoSettings& settings);
    // Frames in per frame out.
    double Speed() const { return speed_; }

    void Put(const float* samples, std::size_t frames);
    void PutSilence();
    std::size_t Available() const;
    std::size_t Receive(float* samples, std::size_t frames);

private:
    double Transposition(const TempoSettings& settings) const;

    const Format format_;
    const std::unique_ptr<soundtouch::SoundTouch> engine_;
    TempoSettings settings_;
    double speed_ = 1;
};

}  // namespace sound
