/*
 * Runs the 3D engine on the sound layer's blocks, inside a guard that turns a crash into an
 * exception code. The engine's lock is held from before the rendering until a crash has been dealt
 * with, so Abandon runs under it. A step number here and the engine's own stage record how far the
 * work got, and both go into the spoken text.
 */
#include "effects/spatial_dsp.h"

#include "core/speech_queue.h"
#include "core/text.h"
#include "effects/chain.h"
#include "effects/parameters.h"
#include "effects/spatial_engine.h"
#include "platform/win/guard.h"

namespace {

// How far the DSP has got, for the text that is spoken after a crash.
int g_spatialDspStep = 0;

void RunSpatialAudioDsp(SpatialAudioEngine& engine, SoundHandle channel, void* buffer, std::uint32_t length) {
    g_spatialDspStep = 1;
    const std::span<float> samples = TakeStereoBlock(channel, buffer, length);
    const float blend = GetEffectParameterValue(kSpatialBlend) / 100;
    // With no blend the block goes out as it came, and the engine gathers nothing from it.
    if (!engine.IsInitialised() || blend <= 0) return;
    g_spatialDspStep = 5;
    engine.ProcessSpatialAudio(samples, blend);
}

}  // namespace

void SpatialAudioDspProc(SoundHandle dsp, SoundHandle channel, void* buffer, std::uint32_t length, void*) {
    SpatialAudioEngine& engine = GetSpatialAudioEngine();
    // Held out here, where a crash cannot skip its release.
    const std::unique_lock lock(engine.Lock(), std::try_to_lock);
    if (!lock) return;
    const std::uint32_t code = win::RunGuarded([&] { RunSpatialAudioDsp(engine, channel, buffer, length); });
    if (code == 0) return;

    // At step 1 the engine had not begun on this block, so the stage is left from before.
    const int stage = engine.Abandon();
    g_dspEnabled[kSpatialAudioGroup] = false;
    BASS_ChannelRemoveDSP(channel, dsp);
    SpeakText(
        FormatText("3D Audio crashed at step %d dot %d with exception 0x%08X. "
                   "120 is fill, 130 is deinterleave, 150 is surround, 160 is binaural, 170 is done.",
                   g_spatialDspStep, stage, code));
}
