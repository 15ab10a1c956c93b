#pragma once

#include <memory>
#include <string>

#include "platform/sound/sources/demuxer.h"
#include "platform/sound/sources/net/http_client.h"

namespace sound {

// An HLS playlist, live or finished. Null when it leads to no sound.
std::unique_ptr<Demuxer> OpenHls(HttpClient& client, const std::string& url);

}  // namespace sound
