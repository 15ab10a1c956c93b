/*
 * Maps an effect's type number to the function that builds it, by a linear search through a
 * constant table that hands the channel's format on.
 */
#include "platform/sound/effects/effect.h"

#include "platform/sound/effect_parameters.h"
#include "platform/sound/effects/factories.h"

namespace sound {
namespace {

// A type without a row here cannot be created through CreateEffect, even if its factory exists.
constexpr struct {
    std::uint32_t type;
    std::unique_ptr<Effect> (*create)(Format);
} kFactories[] = {
    {kI3dl2ReverbEffect, CreateI3dl2Reverb}, {kDx8ReverbEffect, CreateDx8Reverb},   {kVolumeEffect, CreateVolume},
    {kPeakingEqEffect, CreatePeakingEq},     {kCompressorEffect, CreateCompressor}, {kEchoEffect, CreateEcho},
    {kFreeverbEffect, CreateFreeverb},
};

}  // namespace

std::unique_ptr<Effect> CreateEffect(std::uint32_t type, Format format) {
    for (const auto& factory : kFactories) {
        if (factory.type == type) return factory.create(format);
    }
    return nullptr;
}

}  // namespace sound
