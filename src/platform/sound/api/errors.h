#pragma once

#include "platform/sound/sound.h"

namespace sound {

// Returns `succeeded`, and leaves BASS_OK or `error` for BASS_ErrorGetCode on this thread.
bool Check(bool succeeded, int error);

}  // namespace sound
