// One factory per effect; each is defined in the file of that name.
#pragma once

#include "platform/sound/effects/effect.h"

namespace sound {

std::unique_ptr<Effect> CreateCompressor(Format format);
std::unique_ptr<Effect> CreateDx8Reverb(Format format);
std::unique_ptr<Effect> CreateEcho(Format format);
std::unique_ptr<Effect> CreateFreeverb(Format format);
std::unique_ptr<Effect> CreateI3dl2Reverb(Format format);
std::unique_ptr<Effect> CreatePeakingEq(Format format);
std::unique_ptr<Effect> CreateVolume(Format format);

}  // namespace sound
