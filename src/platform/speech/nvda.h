#pragma once

#include <string>

#include "platform/speech/request.h"

namespace speech {

// The name of the local RPC endpoint on which the NVDA of this session and desktop listens.
std::wstring NvdaEndpoint();

// False when NVDA is not running. Call from one thread only.
bool TellNvda(const Request& request);

}  // namespace speech
