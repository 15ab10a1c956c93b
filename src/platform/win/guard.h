#pragma once

#include <cstdint>
#include <functional>

namespace win {

// Runs `work` and returns 0, or the code of the structured exception that ended it: an access violation, an illegal
// instruction, an RPC failure. Destructors between the fault and this call do not run, so `work` must own nothing.
std::uint32_t RunGuarded(std::function<void()> work);

}  // namespace win
