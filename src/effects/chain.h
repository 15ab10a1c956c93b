// The effects on the output stream: which are switched on, and setting and removing them. For the UI thread.
#pragma once

#include <array>
#include <atomic>

#include "effects/parameters.h"

// By EffectGroup. The 3D DSP clears its own flag, on the sound layer's thread, when the renderer crashes.
extern std::array<std::atomic<bool>, kEffectGroupCount> g_dspEnabled;

// Sets every enabled effect that the output stream lacks, and the volume; those that it has take over the present
// equaliser frequencies. When 3D audio cannot start, it is switched off and a message box says why.
void ApplyEnabledEffects();
// Call it before the output stream is freed.
void RemoveAllEffects();

// Puts volume and mute into the output's volume attribute while LegacyVolume is on, and sets it to 1 otherwise.
void ApplyLegacyVolume();

// The reverb's flag only takes it off the present stream or puts it back: its algorithm is what switches it.
void SetDspEffectEnabled(int group, bool on);
bool IsDspEffectEnabled(int group);
// Whether the parameter's effect is on; for a stream property, whether the effect keys reach it.
bool IsParameterInUse(const EffectParameter& parameter);
// A value that is no ReverbAlgorithm is ignored.
void SetReverbAlgorithm(int algorithm);

// Hands a changed parameter to its effect. The DSPs need none of this: they read their values for each block.
void UpdateRunningEffect(int id);
