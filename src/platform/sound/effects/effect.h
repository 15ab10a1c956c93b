#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sound/format.h"

namespace sound {

// One of the layer's own effects on one channel. The channel makes one call at a time.
class Effect {
public:
    virtual ~Effect() = default;

    // `parameters` is the record of the effect's type. False when it is refused; the effect then stays as it was.
    virtual bool SetParameters(const void* parameters) = 0;
    virtual void Process(float* samples, std::size_t frames) = 0;
    // Forgets the sound heard so far, as after a seek.
    virtual void Reset() = 0;
};

// Null for an unknown type. A new effect leaves the sound alone until its parameters are set.
std::unique_ptr<Effect> CreateEffect(std::uint32_t type, Format format);

}  // namespace sound
