// Narrator has no interface of its own: it reads out the UI Automation notifications that a window raises.
#pragma once

#include "platform/speech/request.h"

namespace speech {

// Does nothing when Narrator is not running. Call on the thread of the program's main window.
void TellNarrator(const Request& request);

}  // namespace speech
