// The effect keys. They work on one current parameter at a time, and speak what they did.
#pragma once

#include <vector>

// The ids that the current parameter moves through: those of the effects that are switched on.
std::vector<int> ListAdjustableParameters();

// Moves the current parameter, without wrapping.
void CycleEffectParameter(int delta);

void AdjustCurrentEffect(int steps);
void ResetCurrentEffect();
void SetCurrentEffectToMin();
void SetCurrentEffectToMax();

// Takes volume, pitch, tempo or rate into the cycle or out of it. The sound stays as it is.
void ToggleStreamEffect(int index);
// Switches a group on or off; the reverb goes through its algorithms instead.
void ToggleDspEffect(int group);
