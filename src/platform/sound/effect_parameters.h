// The effect types of BASS_ChannelSetFX and the record that each one takes. A record with a value outside the ranges
// given here is refused. The defaults leave the sound alone.
#pragma once

#include <cstdint>

namespace sound {

enum : std::uint32_t {
    kI3dl2ReverbEffect = 6,
    kDx8ReverbEffect = 8,
    kVolumeEffect = 0x10003,
    kPeakingEqEffect = 0x10004,
    kCompressorEffect = 0x10011,
    kEchoEffect = 0x10014,
    kFreeverbEffect = 0x10016,
};

// The one value that a record's `channel` may have.
constexpr int kAllChannels = -1;

struct FreeverbParameters {
    float dry_mix = 1;       // 0 to 1
    float wet_mix = 0;       // 0 to 3; at 3 the reverb is about as loud as its input
    float room_size = 0.5f;  // 0 to 1
    float damp = 0.5f;       // 0 to 1
    float width = 1;         // 0 (the same reverb on every channel) to 1
    int mode = 0;            // only 0
    int channel = kAllChannels;
};

struct Dx8ReverbParameters {
    float in_gain = 0;         // dB, -96 to 0
    float reverb_mix = -96;    // dB against the dry sound, -96 to 0
    float reverb_time = 1000;  // ms to fall by 60 dB, 0.001 to 3000
    float hf_ratio = 0.5f;     // the treble's share of that time, 0.001 to 0.999
};

// Levels are in millibels against the dry sound; `room` adds to both `reflections` and `reverb`.
struct I3dl2ReverbParameters {
    int room = -10000;                 // -10000 to 0
    int room_hf = 0;                   // -10000 to 0
    float room_rolloff_factor = 0;     // only 0: a channel has no distance
    float decay_time = 1.49f;          // seconds to fall by 60 dB, 0.1 to 20
    float decay_hf_ratio = 0.83f;      // 0.1 to 1
    int reflections = -2602;           // -10000 to 1000
    float reflections_delay = 0.007f;  // seconds after the dry sound, 0 to 0.3
    int reverb = 200;                  // -10000 to 2000
    float reverb_delay = 0.011f;       // seconds after the first reflection, 0 to 0.1
    float diffusion = 100;             // echoes per second, 0 to 100 %
    float density = 100;               // resonances per hertz, 0 to 100 %
    float hf_reference = 5000;         // Hz, 20 to 20000
};

struct EchoParameters {
    float dry_mix = 1;   // 0 to 1
    float wet_mix = 0;   // 0 to 1
    float feedback = 0;  // 0 to 0.99
    float delay = 0.3f;  // seconds, 0.001 to 2
    int stereo = 0;      // not 0: each repeat changes sides
    int channel = kAllChannels;
};

struct VolumeParameters {
    int channel = kAllChannels;
    float volume = 1;  // factor, 0 to 100
};

struct PeakingEqParameters {
    int band = 0;         // only 0: each band is an effect of its own
    float bandwidth = 1;  // octaves between the points of half the gain, 0.1 to 10
    float q = 0;          // only 0: the bandwidth sets the shape
    float center = 1000;  // Hz, at least 1; beyond half the sample rate only the band's lower skirt is heard
    float gain = 0;       // dB, -30 to 30
    int channel = kAllChannels;
};

struct CompressorParameters {
    float gain = 0;       // dB, -60 to 60
    float threshold = 0;  // dB, -60 to 0
    float ratio = 1;      // 1 to 100
    float attack = 20;    // time constant in ms, 0.01 to 1000
    float release = 200;  // time constant in ms, 0.01 to 5000
    int channel = kAllChannels;
};

}  // namespace sound
