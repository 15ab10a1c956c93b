// The [DSPEffects] and [DSPParams] sections of the settings file.
#include <iterator>

#include "core/ini.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/text.h"
#include "effects/chain.h"
#include "effects/convolution_reverb.h"

namespace {

// These names and the keys below are the file's format: after a change, values saved under the old
// name are no longer found.
constexpr wchar_t kGroupsSection[] = L"DSPEffects";
constexpr wchar_t kParametersSection[] = L"DSPParams";
constexpr wchar_t kImpulseKey[] = L"ConvolutionIR";

// Looked up by group number, so the order has to be that of EffectGroup.
constexpr const wchar_t* kGroupKeys[] = {
    L"Reverb", L"Echo", L"EQ", L"Compressor", L"StereoWidth", L"CenterCancel", L"Convolution", L"SpatialAudio",
};
// Compares the number of keys, not their order: two swapped keys would still build.
static_assert(std::size(kGroupKeys) == kEffectGroupCount);

// In the order of the ids, from the first one after the stream properties.
constexpr const wchar_t* kParameterKeys[] = {
    L"ReverbMix",
    L"ReverbRoom",
    L"ReverbDamp",
    L"DX8ReverbTime",
    L"DX8ReverbHFRatio",
    L"DX8ReverbMix",
    L"I3DL2Room",
    L"I3DL2DecayTime",
    L"I3DL2Diffusion",
    L"I3DL2Density",
    L"EchoDelay",
    L"EchoFeedback",
    L"EchoMix",
    L"EQPreamp",
    L"EQBass",
    L"EQMid",
    L"EQTreble",
    L"CompThreshold",
    L"CompRatio",
    L"CompAttack",
    L"CompRelease",
    L"CompGain",
    L"StereoWidth",
    L"CenterCancel",
    L"ConvolutionMix",
    L"ConvolutionGain",
    L"SpatialBlend",
    L"SpatialWidth",
    L"SpatialRotation",
    L"SpatialMode",
    L"SpatialRearCenter",
    L"SpatialX",
    L"SpatialY",
    L"SpatialZ",
};
static_assert(std::size(kParameterKeys) == kEffectParameterCount - kStreamPropertyCount);

// For ids from kStreamPropertyCount up; a lower one would point before the array. With four stream
// properties, id 4 gives the first key, ReverbMix.
const wchar_t* ParameterKey(int id) { return kParameterKeys[id - kStreamPropertyCount]; }

}  // namespace

void LoadEffectSettings() {
    const IniSection groups(kGroupsSection);
    for (int group = 0; group < kEffectGroupCount; ++group) {
        // The fallback of 0 leaves a group without an entry switched off.
        SetDspEffectEnabled(group, groups.Int(kGroupKeys[group], 0) != 0);
    }
    // The path is kept even when the impulse cannot be loaded, so the next save writes it back
    // instead of losing it.
    g_convolutionIR = groups.Text(kImpulseKey);
    if (!g_convolutionIR.empty()) GetConvolutionReverb().LoadImpulseResponse(g_convolutionIR.c_str());

    const IniSection values(kParametersSection);
    for (int id = kStreamPropertyCount; id < kEffectParameterCount; ++id) {
        // A parameter without an entry falls back to its default in the table. Whatever is read
        // passes through the setter, which limits it to the range, so a value edited by hand
        // cannot go beyond it.
        const double value = values.Number(ParameterKey(id), GetEffectParameterInfo(id)->default_value);
        SetEffectParameterValue(id, static_cast<float>(value));
    }
}

void SaveEffectSettings(IniText& ini) {
    for (int group = 0; group < kEffectGroupCount; ++group) {
        ini.Set(kGroupsSection, kGroupKeys[group], IsDspEffectEnabled(group) ? L"1" : L"0");
        if (group == kConvolutionGroup) ini.Set(kGroupsSection, kImpulseKey, g_convolutionIR);
    }
    for (int id = kStreamPropertyCount; id < kEffectParameterCount; ++id) {
        // This ratio runs from 0.001 to 0.999. Two decimals would write its ends as 0.00 and 1.00,
        // both outside the range.
        const int decimals = id == kDx8HfRatio ? 3 : 2;
        ini.Set(kParametersSection, ParameterKey(id),
                Utf8ToWide(FormatText("%.*f", decimals, GetEffectParameterValue(id))));
    }
}
