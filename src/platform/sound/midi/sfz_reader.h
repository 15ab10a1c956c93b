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

// Far beyond real instruments; they bound the memory and the work that a file can cause. An include deeper than the
// depth is passed over; an instrument past any of the others is damage or an attack, and is refused whole.
constexpr int kMaxSfzIncludeDepth = 16;
// Of all the files read together, and again of the text that they make with their defines put in.
constexpr std::size_t kMaxSfzTextSize = 32 << 20;
constexpr std::size_t kMaxSfzRegions = 16384;
// Of all that the regions hold, each opcode counted with what it costs beside its text.
constexpr std::size_t kMaxSfzRegionBytes = 48 << 20;

// The regions in the order of the file; none when it goes past a bound. Whatever cannot be understood is passed over.
// A `key` stands for `lokey`, `hikey` and `pitch_keycenter` at its level, so that a later level overrides each of them.
std::vector<SfzOpcodes> ReadSfz(std::string_view text, const SfzIncluder& include);

}  // namespace sound::midi
