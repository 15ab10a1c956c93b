// Records what plays. A recording ends with its stream, and always says so. UI thread only.
#pragma once

#include "platform/sound/sound.h"

inline bool g_recording = false;

void ToggleRecording();
void StopRecording();
// For WM_ENCODER_ENDED.
void OnEncoderEnded(SoundHandle encoder);
