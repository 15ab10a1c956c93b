#pragma once

#include <string>
#include <string_view>

namespace sound {

// The URL of the proxy for `host`, or empty for a direct connection. The two lists are written as in Windows'
// settings: "name:port" or "http=name:port;https=name:port", and patterns with "*" among which "<local>" may stand.
std::string ChooseProxy(std::string_view proxies, std::string_view bypass, std::string_view scheme,
                        std::string_view host);

bool IsLoopback(std::string_view host);

}  // namespace sound
