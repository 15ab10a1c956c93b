#pragma once

#include "platform/binaural/binaural.h"

// The entry points of the renderer, lib\phonon.dll.
struct SpatialLibrary {
    decltype(&binaural::iplContextCreate) create_context;
    decltype(&binaural::iplContextRelease) release_context;
    decltype(&binaural::iplHRTFCreate) create_hrtf;
    decltype(&binaural::iplHRTFRelease) release_hrtf;
    decltype(&binaural::iplBinauralEffectCreate) create_effect;
    decltype(&binaural::iplBinauralEffectApply) apply_effect;
    decltype(&binaural::iplBinauralEffectRelease) release_effect;
};

// Tries once per run, and never unloads. Null when the file or one of its entry points is missing.
const SpatialLibrary* LoadSpatialLibrary();
