/*
 * Puts the enabled effects on the output stream, takes them off and passes on changed parameters.
 * The switches and the reverb algorithm say what should run, the handles what does run.
 * ApplyEnabledEffects adds what is missing and may be called repeatedly; removal goes through
 * RemoveGroup or RemoveAllEffects. Two tables drive both: one for the sound layer's effects, which
 * are configured by records, and one for the DSPs that run as callbacks.
 */
#include "effects/chain.h"

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "effects/built_in_effects.h"
#include "effects/center_cancel.h"
#include "effects/convolution_reverb.h"
#include "effects/spatial_dsp.h"
#include "effects/spatial_engine.h"
#include "platform/sound/effect_parameters.h"

// Not consulted by IsParameterInUse for the reverb and stream groups, which have their own state.
std::array<std::atomic<bool>, kEffectGroupCount> g_dspEnabled;

namespace {

// After every other effect, and after the encoders: a recording never holds the volume.
constexpr int kVolumePriority = -2000000000;

// Each handle is 0, or belongs to the present output stream.
SoundHandle g_reverbFx, g_echoFx, g_eqPreampFx, g_eqBassFx, g_eqMidFx, g_eqTrebleFx, g_compressorFx;
SoundHandle g_stereoWidthDsp, g_centerCancelDsp, g_convolutionDsp, g_spatialAudioDsp, g_volumeDsp;

// The square makes equal steps sound about equally large.
float VolumeGain() {
    // Read once, so that both factors are the same even if the volume changes meanwhile. A volume
    // of 0.5 gives a gain of 0.25.
    const float volume = g_volume;
    return g_muted ? 0 : volume * volume;
}

void VolumeDspProc(SoundHandle, SoundHandle, void* buffer, std::uint32_t length, void*) {
    const float gain = VolumeGain();
    // With the legacy volume the channel attribute already carries the gain, and it would
    // otherwise count twice.
    if (g_legacyVolume || gain == 1) return;
    for (float& sample : std::span(static_cast<float*>(buffer), length / sizeof(float))) sample *= gain;
}

void StereoWidthDspProc(SoundHandle, SoundHandle channel, void* buffer, std::uint32_t length, void*) {
    ScaleStereoWidth(TakeStereoBlock(channel, buffer, length), GetEffectParameterValue(kStereoWidth) / 100);
}

// The handle is a reference, so the constant rows still update the variables above. The three
// reverbs share one handle, which works because only the chosen algorithm's row counts as enabled.
struct BuiltInEffect {
    SoundHandle& handle;
    std::uint32_t type;
    void (*configure)(SoundHandle effect);
    int parameter;  // any one of its own

    const EffectParameter& Info() const { return *GetEffectParameterInfo(parameter); }
    bool IsEnabled() const { return IsParameterInUse(Info()); }
};

// The two tables are in the order in which the effects are set.
const BuiltInEffect kBuiltInEffects[] = {
    {g_reverbFx, sound::kFreeverbEffect, ConfigureFreeverb, kReverbMix},
    {g_reverbFx, sound::kDx8ReverbEffect, ConfigureDx8Reverb, kDx8ReverbMix},
    {g_reverbFx, sound::kI3dl2ReverbEffect, ConfigureI3dl2Reverb, kI3dl2Room},
    {g_echoFx, sound::kEchoEffect, ConfigureEcho, kEchoMix},
    {g_eqPreampFx, sound::kVolumeEffect, ConfigureEqPreamp, kEqPreamp},
    {g_eqBassFx, sound::kPeakingEqEffect, ConfigureEqBass, kEqBass},
    {g_eqMidFx, sound::kPeakingEqEffect, ConfigureEqMid, kEqMid},
    {g_eqTrebleFx, sound::kPeakingEqEffect, ConfigureEqTreble, kEqTreble},
    {g_compressorFx, sound::kCompressorEffect, ConfigureCompressor, kCompRatio},
};

// There is no configure function here: the stereo width and centre DSPs, for instance, read their
// parameter anew for each block.
struct OwnDsp {
    SoundHandle& handle;
    int group;
    DSPPROC* proc;
};

const OwnDsp kOwnDsps[] = {
    {g_stereoWidthDsp, kStereoWidthGroup, StereoWidthDspProc},
    {g_centerCancelDsp, kCenterCancelGroup, CenterCancelDspProc},
    {g_convolutionDsp, kConvolutionGroup, ConvolutionDspProc},
    {g_spatialAudioDsp, kSpatialAudioGroup, SpatialAudioDspProc},
};

// Readies the engine behind a DSP, so that no sound of an earlier stream comes out of it. Only 3D audio can fail.
bool PrepareEngine(int group, int rate) {
    if (group == kCenterCancelGroup) InitCenterCanceller();
    if (group == kConvolutionGroup) GetConvolutionReverb().PrepareConvolutionReverb();
    return group != kSpatialAudioGroup || GetSpatialAudioEngine().InitSpatialAudio(rate);
}

void Remove(SoundHandle& handle, bool (*remove)(SoundHandle channel, SoundHandle handle)) {
    if (handle && g_outputStream) remove(g_outputStream, handle);
    // Cleared even without a stream, so that a later ApplyEnabledEffects sets the effect again.
    handle = 0;
}

void RemoveGroup(int group) {
    for (const BuiltInEffect& effect : kBuiltInEffects) {
        if (effect.Info().group == group) Remove(effect.handle, BASS_ChannelRemoveFX);
    }
    for (const OwnDsp& dsp : kOwnDsps) {
        if (dsp.group == group) Remove(dsp.handle, BASS_ChannelRemoveDSP);
    }
}

bool IsGroup(int group) { return group >= 0 && group < kEffectGroupCount; }

}  // namespace

// Needs a stream and otherwise does nothing; the switches keep their state for the next call.
void ApplyEnabledEffects() {
    BASS_CHANNELINFO info;
    if (!g_outputStream || !BASS_ChannelGetInfo(g_outputStream, &info)) return;

    ApplyLegacyVolume();
    if (!g_legacyVolume && !g_volumeDsp) {
        g_volumeDsp = BASS_ChannelSetDSP(g_outputStream, VolumeDspProc, nullptr, kVolumePriority);
    }
    for (const BuiltInEffect& effect : kBuiltInEffects) {
        if (!effect.IsEnabled()) continue;
        // An effect that already runs keeps its handle and place, and just gets its record written
        // again.
        if (!effect.handle) effect.handle = BASS_ChannelSetFX(g_outputStream, effect.type, 0);
        effect.configure(effect.handle);
    }
    for (const OwnDsp& dsp : kOwnDsps) {
        if (!g_dspEnabled[dsp.group] || dsp.handle) continue;
        // The engine has to be ready before the DSP is set, as the callback may run from then on.
        if (PrepareEngine(dsp.group, static_cast<int>(info.freq))) {
            dsp.handle = BASS_ChannelSetDSP(g_outputStream, dsp.proc, nullptr, 0);
            continue;
        }
        // Off first: the next track may start, and come here again, while the box is open.
        g_dspEnabled[dsp.group] = false;
        ShowMessage(GetMessageBoxOwner(), Utf8ToWide(GetSpatialAudioEngine().ErrorText()), Translate("3D Audio Error"),
                    MB_ICONERROR);
        // Leaving here skips no other DSP, since 3D audio is the last row.
        return;
    }
}

// The switches stay on, so ApplyEnabledEffects can set the same effects on another stream. Call
// this while g_outputStream is still the stream they were set on, because Remove needs that one.
void RemoveAllEffects() {
    for (int group = 0; group < kEffectGroupCount; ++group) RemoveGroup(group);
    Remove(g_volumeDsp, BASS_ChannelRemoveDSP);
}

void ApplyLegacyVolume() {
    // Without the legacy volume the attribute returns to 1, and VolumeDspProc alone applies the
    // gain.
    if (g_outputStream) BASS_ChannelSetAttribute(g_outputStream, BASS_ATTRIB_VOL, g_legacyVolume ? VolumeGain() : 1);
}

void SetDspEffectEnabled(int group, bool on) {
    // The exchange stores the new state and reports the old one in one step, so a repeated call
    // ends here. The switch is set first because ApplyEnabledEffects reads it.
    if (!IsGroup(group) || g_dspEnabled[group].exchange(on) == on) return;
    // A 3D DSP that has crashed leaves its handle behind.
    if (!on || group == kSpatialAudioGroup) RemoveGroup(group);
    if (on) ApplyEnabledEffects();
}

bool IsDspEffectEnabled(int group) {
    return group == kReverbGroup ? g_reverbAlgorithm != kReverbOff : IsGroup(group) && g_dspEnabled[group];
}

bool IsParameterInUse(const EffectParameter& parameter) {
    if (parameter.group == kStreamGroup) return g_streamEffectEnabled[parameter.id];
    if (parameter.group == kReverbGroup) return parameter.reverb_algorithm == g_reverbAlgorithm;
    return g_dspEnabled[parameter.group];
}

void SetReverbAlgorithm(int algorithm) {
    if (algorithm < 0 || algorithm >= kReverbAlgorithmCount) return;
    // The old reverb must go first. ApplyEnabledEffects would otherwise find the shared handle in
    // use and write the new algorithm's record to an effect of the old type.
    RemoveGroup(kReverbGroup);
    g_reverbAlgorithm = algorithm;
    if (algorithm != kReverbOff) ApplyEnabledEffects();
}

void UpdateRunningEffect(int id) {
    if (id == kSpatialMode) {
        // The mode belongs to the engine and not to a record, so it is passed on whether or not
        // the DSP is running.
        GetSpatialAudioEngine().SetSpatialAudioMode(IsEffectSwitchOn(id) ? SpatialMode::kSurround
                                                                         : SpatialMode::kBinaural);
    }
    const int group = GetEffectParameterInfo(id)->group;
    for (const BuiltInEffect& effect : kBuiltInEffects) {
        // Records are written whole, so each running effect of the group is simply configured
        // again. The enabled check keeps the other two reverb rows from writing to the handle they
        // share.
        if (effect.handle && effect.Info().group == group && effect.IsEnabled()) effect.configure(effect.handle);
    }
}
