// The text of an SFZ instrument: headers, opcodes, comments, #define and #include.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound::midi {

// The opcodes of one region, with all that its <control>, <global>, <master> and <group> gave it.
using SfzOpcodes = std::map<std::string, std::string, std::less<>>;

// The text of an included file by the name that the instrument gives it; none when it cannot be read.
using SfzIncluder = std::function<std::optional<std::string>(std::string_view name)>;

// Far beyond real instruments; they bound the memory and the work that a file can cause.
constexpr int kMaxSfzIncludeDepth = 16;
constexpr std::size_t kMaxSfzTextSize = 32 << 20;
constexpr std::size_t kMaxSfzRegions = 16384;

// The regions in the order of the file. Whatever cannot be understood is passed over.
std::vector<SfzOpcodes> ReadSfz(std::string_view text, const SfzIncluder& include);

}  // namespace sound::midi
