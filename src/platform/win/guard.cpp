#include "platform/win/guard.h"

extern "C" unsigned long CallInsideSehGuard(void (*call)(void*), void* context);

namespace win {

std::uint32_t RunGuarded(std::function<void()> work) {
    return CallInsideSehGuard([](void* context) { (*static_cast<std::function<void()>*>(context))(); }, &work);
}

}  // namespace win
