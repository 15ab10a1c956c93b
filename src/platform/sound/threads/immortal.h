#pragma once

namespace sound {

// The one T of the process, made at its first use. It is never destroyed, since the layer's threads may still use it
// while the process ends.
template <typename T>
T& Immortal() {
    static T* const instance = new T;
    return *instance;
}

}  // namespace sound
