// The presets' pop-up menu, and the commands that it sends to its window. Each speaks when it has succeeded.
#pragma once

#include <windows.h>

// The menu shows no more: that is the size of each of its two ranges of command ids.
constexpr int kMaxMenuPresets = 100;

void ShowEffectPresetMenu(HWND window);

void LoadListedPreset(int index);
void DeleteListedPreset(int index);
// Asks for a name.
void SaveCurrentAsPreset();
