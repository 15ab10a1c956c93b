#pragma once

#include <optional>
#include <string>

namespace sound {

// The proxy that Windows' settings give for the URL, empty for a direct connection. None when they name no proxy at
// all: FFmpeg then goes by the variables http_proxy and no_proxy.
std::optional<std::string> FindSystemProxy(const std::string& url, const std::string& scheme, const std::string& host);

}  // namespace sound
