#pragma once

#include "platform/speech/request.h"

namespace speech {

// False when JAWS is not running. COM must be running on the calling thread.
bool TellJaws(const Request& request);

}  // namespace speech
