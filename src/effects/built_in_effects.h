// How the parameters map to the sound layer's own effects. Each function writes one effect's whole record.
#pragma once

#include "platform/sound/sound.h"

void ConfigureFreeverb(SoundHandle effect);
void ConfigureDx8Reverb(SoundHandle effect);
void ConfigureI3dl2Reverb(SoundHandle effect);
void ConfigureEcho(SoundHandle effect);
void ConfigureEqPreamp(SoundHandle effect);
void ConfigureEqBass(SoundHandle effect);
void ConfigureEqMid(SoundHandle effect);
void ConfigureEqTreble(SoundHandle effect);
void ConfigureCompressor(SoundHandle effect);
