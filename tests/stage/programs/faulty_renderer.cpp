// Stands in for lib\phonon.dll, and fails at the point that the variable RENDERER_FAULT names.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/binaural/binaural.h"

namespace binaural {
namespace {

ContextSettings g_settings;

bool FailsAt(std::string_view point) { return point == std::getenv("RENDERER_FAULT"); }

}  // namespace

Status iplContextCreate(const ContextSettings* settings, Context**) {
    g_settings = *settings;
    return FailsAt("context") ? kOutOfMemory : kSuccess;
}

Status iplHRTFCreate(Context*, const AudioSettings*, const HrtfSettings*, Hrtf**) {
    if (!FailsAt("hrtf")) return kSuccess;
    g_settings.log(kLogError, "tête manquante");
    return kFailure;
}

Status iplBinauralEffectCreate(Context*, const AudioSettings*, const EffectSettings*, Effect**) {
    return FailsAt("effect") ? kFailure : kSuccess;
}

Status iplBinauralEffectApply(Effect* effect, const EffectParameters*, const AudioBuffer* input, AudioBuffer*) {
    if (FailsAt("warm-up")) __builtin_trap();
    const bool silent = std::all_of(input->data[0], input->data[0] + input->samples, [](float x) { return x == 0; });
    // No effect was ever created, so this writes to address 0.
    if (FailsAt("playing") && !silent) *reinterpret_cast<volatile int*>(effect) = 0;
    return kSuccess;
}

void iplBinauralEffectRelease(Effect**) {}
void iplHRTFRelease(Hrtf**) {}
void iplContextRelease(Context**) {}

}  // namespace binaural
