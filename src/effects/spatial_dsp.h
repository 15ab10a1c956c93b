#pragma once

#include "platform/sound/sound.h"

// Feeds the 3D engine, and passes a block on unchanged rather than wait for it. When the renderer crashes, the DSP
// removes itself, switches 3D audio off and says so.
DSPPROC SpatialAudioDspProc;
