/*
 * Carries out the effect keys and speaks the outcome. The adjusting functions share
 * ChangeCurrentEffect, which lists the usable parameters afresh, makes sure that the current one
 * is among them, stores the new value through SetEffectParameterValue and then announces it. The
 * announcement reads the value back, so it tells what was stored after limiting, not what was
 * asked for. The current parameter is remembered between keys, while the toggles change which
 * parameters can be reached.
 */
#include "effects/commands.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/engine_state.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "effects/chain.h"
#include "effects/parameters.h"

namespace {

// The twelfth root of two: twelve steps up double the rate, and twelve down halve it.
constexpr float kSemitone = 1.0594631f;
constexpr const char* kGroupNames[kEffectGroupCount] = {
    "Reverb", "Echo", "EQ", "Compressor", "Stereo Width", "Center Cancel", "Convolution", "3D Audio",
};
constexpr const char* kReverbNames[kReverbAlgorithmCount] = {"Off", "Freeverb", "DX8 Reverb", "I3DL2 Reverb"};

// An id and not a place in the list, so it keeps its meaning when an effect is switched and the
// list grows or shrinks.
int g_currentParameter = kVolume;

std::string DescribeValue(const EffectParameter& parameter) {
    const float value = GetEffectParameterValue(parameter.id);
    switch (parameter.id) {
        case kVolume:
            return FormatText("%s %d%s", parameter.name, ToPercent(value), parameter.unit);
        case kPitch:
        case kEqBass:
        case kEqMid:
        case kEqTreble:
            // The plus sign is written out, so a rise is told from a cut: 3 gives "+3".
            return FormatText("%s %+.0f%s", parameter.name, value, parameter.unit);
        // These have steps below one. Without decimals, a rate going from 1.00 to 1.01 would be
        // spoken as 1 both times.
        case kRate:
        case kDx8HfRatio:
        case kI3dl2Decay:
            return FormatText("%s %.2f%s", parameter.name, value, parameter.unit);
        case kSpatialMode:
            return FormatText("%s: %s", parameter.name, IsEffectSwitchOn(parameter.id) ? "5.1 Surround" : "Binaural");
        case kSpatialRearSpeaker:
            return FormatText("%s: %s", parameter.name, IsEffectSwitchOn(parameter.id) ? "On" : "Off");
        default:
            return FormatText("%s %.0f%s", parameter.name, value, parameter.unit);
    }
}

void AnnounceEffectValue() {
    // The setting silences values only; switches and refusals are spoken without asking it.
    if (g_speakEffect) SpeakText(DescribeValue(*GetEffectParameterInfo(g_currentParameter)));
}

void AnnounceSwitch(const char* name, bool on) { SpeakText(FormatText("%s %s", name, on ? "enabled" : "disabled")); }

// The result may lie outside the range: storing it limits it.
float SteppedValue(const EffectParameter& parameter, int steps) {
    float value = GetEffectParameterValue(parameter.id);
    // In this mode a step is a musical interval, so it multiplies: one up from 1 gives about 1.06,
    // and one down leads back. Only whether `steps` is positive counts, not its size.
    if (parameter.id == kRate && g_rateStepMode == 1) return steps > 0 ? value * kSemitone : value / kSemitone;
    // The volume's step comes from the settings, so the one in its table row is not used here.
    value += static_cast<float>(steps) * (parameter.id == kVolume ? g_volumeStep : parameter.step);

    const bool isSwitch = parameter.id == kSpatialMode || parameter.id == kSpatialRearSpeaker;
    // These wrap instead of stopping at their ends. The rotation's span is 360, so 180 and a step
    // of 5 become -175. A switch has a span of 1 - 0 + 1 = 2, so 1 and a step become 0, and 0 less
    // a step becomes 1.
    if (isSwitch || parameter.id == kSpatialRotation) {
        // The two ends of the rotation are one direction; those of a switch are a step apart.
        const float span = parameter.maximum - parameter.minimum + (isSwitch ? parameter.step : 0);
        while (value > parameter.maximum) value -= span;
        while (value < parameter.minimum) value += span;
    }
    return value;
}

// `newValue` is given the parameter's row.
template <typename NewValue>
void ChangeCurrentEffect(NewValue newValue) {
    const std::vector<int> ids = ListAdjustableParameters();
    if (ids.empty()) return;
    // The current parameter's effect may have been switched off since the last key. The first
    // usable parameter then takes its place, and is the one changed.
    if (std::ranges::find(ids, g_currentParameter) == ids.end()) g_currentParameter = ids.front();
    // Refused before anything is stored, so the setting keeps its value.
    if (g_isLive && (g_currentParameter == kTempo || g_currentParameter == kRate)) {
        SpeakTranslated("Not available for live streams");
        return;
    }
    // std::invoke takes a pointer to a data member as well as a lambda, which lets reset, minimum
    // and maximum simply name a field of the row.
    SetEffectParameterValue(g_currentParameter, std::invoke(newValue, *GetEffectParameterInfo(g_currentParameter)));
    AnnounceEffectValue();
}

}  // namespace

std::vector<int> ListAdjustableParameters() {
    std::vector<int> ids;
    for (int id = 0; id < kEffectParameterCount; ++id) {
        if (IsParameterInUse(*GetEffectParameterInfo(id))) ids.push_back(id);
    }
    return ids;
}

void CycleEffectParameter(int delta) {
    const std::vector<int> ids = ListAdjustableParameters();
    if (ids.empty()) {
        SpeakTranslated("No parameters available");
        return;
    }
    const auto current = std::ranges::find(ids, g_currentParameter);
    // A current parameter that has left the list is replaced by the first one, and `delta` is not
    // applied. Otherwise the clamp holds it at the ends: in a list of five, index 4 plus 1 stays
    // 4.
    const std::ptrdiff_t index = current == ids.end() ? 0 : current - ids.begin() + delta;
    g_currentParameter = ids[std::clamp<std::ptrdiff_t>(index, 0, std::ssize(ids) - 1)];
    AnnounceEffectValue();
}

void AdjustCurrentEffect(int steps) {
    ChangeCurrentEffect([steps](const EffectParameter& parameter) { return SteppedValue(parameter, steps); });
}

void ResetCurrentEffect() { ChangeCurrentEffect(&EffectParameter::default_value); }

void SetCurrentEffectToMin() { ChangeCurrentEffect(&EffectParameter::minimum); }

void SetCurrentEffectToMax() { ChangeCurrentEffect(&EffectParameter::maximum); }

void ToggleStreamEffect(int index) {
    // The stream properties have the lowest ids, so the index serves both as the flag's place and
    // as the parameter's id.
    if (index < 0 || index >= kStreamPropertyCount) return;
    g_streamEffectEnabled[index] = !g_streamEffectEnabled[index];
    AnnounceSwitch(GetEffectParameterInfo(index)->name, g_streamEffectEnabled[index]);
}

void ToggleDspEffect(int group) {
    if (group == kReverbGroup) {
        // The remainder leads from the last algorithm, 3, back to 0, which is Off.
        SetReverbAlgorithm((g_reverbAlgorithm + 1) % kReverbAlgorithmCount);
        SpeakText(FormatText("Reverb: %s", kReverbNames[g_reverbAlgorithm]));
    } else if (group > kReverbGroup && group < kEffectGroupCount) {
        SetDspEffectEnabled(group, !IsDspEffectEnabled(group));
        // Asked again, because 3D audio switches itself off when it cannot start.
        AnnounceSwitch(kGroupNames[group], IsDspEffectEnabled(group));
    }
}
