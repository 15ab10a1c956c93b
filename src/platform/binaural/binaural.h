// What lib\phonon.dll offers: it renders a mono signal to two ears, as heard from a direction. The player loads the
// library at run time and looks the seven functions up by name, so the layout of these records is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace binaural {

struct Context;
struct Hrtf;
struct Effect;

enum Status : int { kSuccess = 0, kFailure = 1, kOutOfMemory = 2 };
enum LogLevel : int { kLogWarning = 1, kLogError = 2 };

constexpr std::uint32_t kVersion = 0x40601;

// A field marked "fixed" keeps the value given here: the renderer knows no other.

struct ContextSettings {
    std::uint32_t version = kVersion;
    void (*log)(LogLevel level, const char* utf8Message) = nullptr;
    void* (*allocate)(std::size_t size, std::size_t alignment) = nullptr;  // fixed
    void (*free)(void* memory) = nullptr;                                  // fixed
    int simd_level = 3;                                                    // fixed: at most AVX2
    int flags = 0;                                                         // fixed
};

struct AudioSettings {
    int rate = 0;
    int frame_size = 0;  // samples per call of apply
};

struct HrtfSettings {
    int type = 0;                             // fixed: the built-in measurements
    const char* sofa_file = nullptr;          // fixed
    const std::uint8_t* sofa_data = nullptr;  // fixed
    int sofa_size = 0;                        // fixed
    float volume = 1;
    int normalization = 0;  // fixed: none
};

struct EffectSettings {
    Hrtf* hrtf = nullptr;
};

// x points to the listener's right, y up and z backwards.
struct Vector {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const Vector&) const = default;
};

struct EffectParameters {
    Vector direction;              // from the listener to the source, of length 1
    int interpolation = 0;         // fixed: the nearest measurement
    float spatial_blend = 1;       // fixed
    Hrtf* hrtf = nullptr;          // the one that the effect was created with
    float* peak_delays = nullptr;  // fixed
};

struct AudioBuffer {
    int channels = 0;
    int samples = 0;
    float** data = nullptr;  // one array per channel
};

extern "C" {

Status iplContextCreate(const ContextSettings* settings, Context** context);
Status iplHRTFCreate(Context* context, const AudioSettings* audio, const HrtfSettings* settings, Hrtf** hrtf);
Status iplBinauralEffectCreate(Context* context, const AudioSettings* audio, const EffectSettings* settings,
                               Effect** effect);
// One frame of one channel in, the left and the right ear out. It does not allocate.
Status iplBinauralEffectApply(Effect* effect, const EffectParameters* parameters, const AudioBuffer* input,
                              AudioBuffer* output);

// Each clears the handle. Effects go before their HRTF.
void iplBinauralEffectRelease(Effect** effect);
void iplHRTFRelease(Hrtf** hrtf);
void iplContextRelease(Context** context);
}

}  // namespace binaural
