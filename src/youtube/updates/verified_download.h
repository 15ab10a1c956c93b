#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "youtube/updates/release_response.h"

// `total` is 0 when the server announces no length. Returning false stops the download.
using DownloadProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

// Blocks. The bytes gather in `target` + ".new", which replaces `target` in one step once it is whole and has that
// SHA-256. After any failure, and without a checksum, `target` is as it was.
bool HttpDownloadFile(const ReleaseRequest& request, const std::string& sha256, const std::wstring& target,
                      const DownloadProgress& progress = {});
