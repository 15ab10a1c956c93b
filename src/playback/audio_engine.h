// Starts and ends the sound layer, and chooses its output device. UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/sound/sound.h"

constexpr int kDefaultDevice = -1;
// The sound layer's number of the device in use.
inline int g_deviceIndex = kDefaultDevice;

// Begins to open the output device once the settings are read, since the system can take tens of milliseconds over
// it: the window is built meanwhile.
void StartAudioDevice();
// Waits for the device, and when none starts, says so in a message box and returns false.
bool InitAudioEngine(HWND window);
void FreeAudioEngine();
std::wstring FormatPluginReport();

// Hands the buffer length and the update period to the sound layer, for the files opened from now on. The SoundFont
// and the MIDI voice limit are taken once, at the start.
void ApplyBuffering();
// Stream 0 stands for every MIDI stream to come.
void GiveSoundFont(SoundHandle midiStream);

struct AudioDevice {
    int number;
    std::wstring name;
    bool in_use;
};

// Those that can be chosen now.
std::vector<AudioDevice> ListAudioDevices();
// What was open goes on there from the same position. When the device fails, the default one is left silent.
bool SwitchAudioDevice(int number);
// Switches, remembers the choice and says how it went.
void SelectAudioDevice(int number);
void ShowAudioDeviceMenu(HWND owner);
