/*
 * Puts a C interface over Hrtf and Effect: creation reports failures as a status, applying hands
 * one frame to Effect::Render, and releasing deletes. An effect keeps a reference to its HRTF,
 * which is why the HRTF has to outlive it.
 */
#include "platform/binaural/binaural.h"

#include <new>
#include <utility>

#include "platform/binaural/hrtf.h"
#include "platform/binaural/renderer.h"

namespace binaural {

struct Context {
    ContextSettings settings;
};

namespace {

Status Refuse(const ContextSettings& settings, const char* reason) {
    if (settings.log) settings.log(kLogError, reason);
    return kFailure;
}

// `*object` is written only on success. The bad_alloc that Effect throws when it gets no transform
// ends up here too.
template <typename Object, typename... Arguments>
Status Create(Object** object, const Arguments&... arguments) {
    try {
        *object = new Object{arguments...};
        return kSuccess;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

}  // namespace

Status iplContextCreate(const ContextSettings* settings, Context** context) {
    // Only the part above the low 16 bits has to match: 0x40601 gives 4, so 0x40500 is accepted
    // and 0x50000 is refused.
    if (settings->version >> 16 != kVersion >> 16) return Refuse(*settings, "This interface version is not supported.");
    return Create(context, *settings);
}

Status iplHRTFCreate(Context* context, const AudioSettings* audio, const HrtfSettings* settings, Hrtf** hrtf) {
    if (audio->rate < 4000 || audio->rate > 384000) {
        return Refuse(context->settings, "The sample rate must lie between 4000 and 384000 Hz.");
    }
    if (audio->frame_size < 1) return Refuse(context->settings, "The frame size must be positive.");
    return Create(hrtf, audio->rate, settings->volume);
}

Status iplBinauralEffectCreate(Context*, const AudioSettings* audio, const EffectSettings* settings, Effect** effect) {
    return Create(effect, *settings->hrtf, *audio);
}

Status iplBinauralEffectApply(Effect* effect, const EffectParameters* parameters, const AudioBuffer* input,
                              AudioBuffer* output) {
    // The counts in the buffers are not read: each array must hold the frame size that the effect
    // was created with.
    effect->Render(parameters->direction, input->data[0], {output->data[0], output->data[1]});
    return kSuccess;
}

// The handle is null before the deletion, so releasing it again does nothing.
void iplBinauralEffectRelease(Effect** effect) { delete std::exchange(*effect, nullptr); }

void iplHRTFRelease(Hrtf** hrtf) { delete std::exchange(*hrtf, nullptr); }

void iplContextRelease(Context** context) { delete std::exchange(*context, nullptr); }

}  // namespace binaural
