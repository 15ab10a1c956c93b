// Named effect set-ups, kept in the settings file. A preset holds everything but the volume.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A typed name, made fit to be a section's name.
std::wstring CleanPresetName(std::wstring_view typed);

// In the order in which they were first saved.
std::vector<std::wstring> ReadEffectPresetNames();

// Replaces a preset of the same name. False for an empty name, and when the file could not be written.
bool SaveEffectPreset(const std::wstring& name);
// Applies it to the playing stream at once. False, with nothing changed, when there is no such preset.
bool LoadEffectPreset(const std::wstring& name);
// False when the name was not listed, and when the file could not be written.
bool DeleteEffectPreset(const std::wstring& name);
