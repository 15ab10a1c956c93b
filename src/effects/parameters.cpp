/*
 * Keeps the table of effect parameters, and reads and sets their values by id. A new value is
 * limited, stored, and then handed to whatever is playing. Volume, pitch, tempo and rate are
 * stored in settings variables and go to the tempo processor or the output stream; the others are
 * stored in an atomic array and go to UpdateRunningEffect. The getter chooses between the same two
 * places, so callers need not know where a value lives. A value is stored even when nothing is
 * playing to receive it.
 */
#include "effects/parameters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "core/engine_state.h"
#include "core/settings.h"
#include "effects/chain.h"
#include "effects/tempo_processor.h"

namespace {

// The numbers in a row are minimum, maximum, step and default; a reverb row also names the
// algorithm that it belongs to. Volume is a factor in spite of its percent sign, and goes through
// ToPercent before it is spoken.
constexpr std::array<EffectParameter, kEffectParameterCount> kParameters = {{
    {kVolume, "Volume", "%", 0, 4, 0.02f, 1, kStreamGroup},
    {kPitch, "Pitch", " semitones", -12, 12, 1, 0, kStreamGroup},
    {kTempo, "Tempo", "%", -75, 200, 5, 0, kStreamGroup},
    {kRate, "Rate", "x", 0.25f, 4, 0.01f, 1, kStreamGroup},
    {kReverbMix, "Reverb Mix", "%", 0, 100, 5, 30, kReverbGroup, kFreeverb},
    {kReverbRoom, "Reverb Room", "%", 0, 100, 5, 50, kReverbGroup, kFreeverb},
    {kReverbDamp, "Reverb Damp", "%", 0, 100, 5, 50, kReverbGroup, kFreeverb},
    {kDx8ReverbTime, "DX8 Reverb Time", "ms", 1, 3000, 100, 1000, kReverbGroup, kDx8Reverb},
    {kDx8HfRatio, "DX8 HF Ratio", "", 0.001f, 0.999f, 0.1f, 0.5f, kReverbGroup, kDx8Reverb},
    {kDx8ReverbMix, "DX8 Reverb Mix", "dB", -96, 0, 3, -10, kReverbGroup, kDx8Reverb},
    {kI3dl2Room, "I3DL2 Room", "mB", -10000, 0, 500, -1000, kReverbGroup, kI3dl2Reverb},
    {kI3dl2Decay, "I3DL2 Decay", "s", 0.1f, 20, 0.5f, 1.49f, kReverbGroup, kI3dl2Reverb},
    {kI3dl2Diffusion, "I3DL2 Diffusion", "%", 0, 100, 5, 100, kReverbGroup, kI3dl2Reverb},
    {kI3dl2Density, "I3DL2 Density", "%", 0, 100, 5, 100, kReverbGroup, kI3dl2Reverb},
    {kEchoDelay, "Echo Delay", "ms", 10, 2000, 50, 300, kEchoGroup},
    {kEchoFeedback, "Echo Feedback", "%", 0, 90, 5, 40, kEchoGroup},
    {kEchoMix, "Echo Mix", "%", 0, 100, 5, 30, kEchoGroup},
    {kEqPreamp, "EQ Preamp", "dB", -15, 0, 1, 0, kEqGroup},
    {kEqBass, "EQ Bass", "dB", -15, 15, 1, 0, kEqGroup},
    {kEqMid, "EQ Mid", "dB", -15, 15, 1, 0, kEqGroup},
    {kEqTreble, "EQ Treble", "dB", -15, 15, 1, 0, kEqGroup},
    {kCompThreshold, "Comp Threshold", "dB", -60, 0, 3, -20, kCompressorGroup},
    {kCompRatio, "Comp Ratio", ":1", 1, 20, 1, 4, kCompressorGroup},
    {kCompAttack, "Comp Attack", "ms", 0.01f, 500, 10, 20, kCompressorGroup},
    {kCompRelease, "Comp Release", "ms", 10, 2000, 50, 200, kCompressorGroup},
    {kCompGain, "Comp Gain", "dB", -20, 20, 1, 0, kCompressorGroup},
    {kStereoWidth, "Stereo Width", "%", 0, 200, 10, 100, kStereoWidthGroup},
    {kCenterCancel, "Center Cancel", "%", -100, 100, 10, 0, kCenterCancelGroup},
    {kConvolutionMix, "Conv Mix", "%", 0, 100, 5, 50, kConvolutionGroup},
    {kConvolutionGain, "Conv Gain", "dB", -20, 20, 1, 0, kConvolutionGroup},
    {kSpatialBlend, "3D Blend", "%", 0, 100, 5, 100, kSpatialAudioGroup},
    {kSpatialWidth, "3D Width", " deg", 15, 90, 5, 45, kSpatialAudioGroup},
    {kSpatialRotation, "3D Rotation", " deg", -180, 180, 5, 0, kSpatialAudioGroup},
    {kSpatialMode, "3D Mode", "", 0, 1, 1, 0, kSpatialAudioGroup},
    {kSpatialRearSpeaker, "3D Rear Speaker", "", 0, 1, 1, 1, kSpatialAudioGroup},
    {kSpatialX, "3D Listener X", "", -50, 50, 1, 0, kSpatialAudioGroup},
    {kSpatialY, "3D Listener Y", "", -50, 50, 1, 0, kSpatialAudioGroup},
    {kSpatialZ, "3D Listener Z", "", -50, 50, 1, 0, kSpatialAudioGroup},
}};
// Lookups use the id as the index, so a row that is out of place has to stop the build.
static_assert(std::ranges::all_of(kParameters,
                                  [](const EffectParameter& row) { return &row == &kParameters[row.id]; }));

// The DSPs read these on the sound layer's threads. The stream properties live in the settings instead.
std::array<std::atomic<float>, kEffectParameterCount> g_effectValues;

// Null unless there is an output stream and the processor has a stream of its own. The setters
// then just store the value.
TempoProcessor* PlayingProcessor() {
    TempoProcessor* processor = g_outputStream ? GetTempoProcessor() : nullptr;
    return processor && processor->HasStream() ? processor : nullptr;
}

}  // namespace

// Null for an id outside the table, which the getter answers with 0 and the setter by doing
// nothing.
const EffectParameter* GetEffectParameterInfo(int id) {
    return id >= 0 && id < kEffectParameterCount ? &kParameters[id] : nullptr;
}

float GetEffectParameterValue(int id) {
    switch (id) {
        case kVolume:
            return g_volume;
        case kPitch:
            return g_pitch;
        case kTempo:
            return g_tempo;
        case kRate:
            return g_rate;
        default:
            return GetEffectParameterInfo(id) ? g_effectValues[id].load() : 0;
    }
}

void SetEffectParameterValue(int id, float value) {
    const EffectParameter* parameter = GetEffectParameterInfo(id);
    if (!parameter) return;
    // The volume's upper limit is asked for at each call, and the 4 in its row does not apply
    // here. It must not be below the row's minimum, as std::clamp needs its limits in order.
    const float maximum = id == kVolume ? GetMaximumVolume() : parameter->maximum;
    // NaN is tested first, because it compares false with both limits and would pass through the
    // clamp. Other values end at the nearer limit: a reverb mix of 500 becomes 100.
    value = std::isnan(value) ? parameter->default_value : std::clamp(value, parameter->minimum, maximum);

    switch (id) {
        case kVolume:
            g_volume = value;
            // This call takes no value, so the volume has to be stored before it.
            ApplyLegacyVolume();
            break;
        case kPitch:
            g_pitch = value;
            if (TempoProcessor* processor = PlayingProcessor()) processor->SetPitch(value);
            break;
        case kTempo:
            g_tempo = value;
            // For a live stream the tempo is stored but not applied: playing faster would use up
            // the audio sooner than it arrives.
            if (TempoProcessor* processor = PlayingProcessor(); processor && !g_isLive) processor->SetTempo(value);
            break;
        case kRate:
            g_rate = value;
            // The rate scales the source's sample rate: 1.5 on a source of 44100 Hz plays at 66150
            // Hz, which changes speed and pitch together. It goes to the output stream itself and
            // not through the processor's SetRate.
            if (g_outputStream && !g_isLive)
                BASS_ChannelSetAttribute(g_outputStream, BASS_ATTRIB_FREQ, value * g_sourceRate);
            break;
        default:
            // Stored before the effect is told, since only the id is passed on and the value has
            // to be looked up.
            g_effectValues[id] = value;
            UpdateRunningEffect(id);
    }
}

void ResetEffectParameters() {
    // Until this or the setter has run, the array holds zeros and not the defaults. Running
    // effects are not told of the change. Volume, pitch, tempo and rate keep their values, because
    // the getter takes those four from the settings and not from this array.
    for (const EffectParameter& parameter : kParameters) g_effectValues[parameter.id] = parameter.default_value;
}
