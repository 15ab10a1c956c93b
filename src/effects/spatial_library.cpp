/*
 * Loads the renderer from the lib folder beside the program and collects its entry points in one
 * table. The first call does the work, and later ones get the same table or the same null.
 */
#include "effects/spatial_library.h"

#include <optional>

#include "core/paths.h"
#include "core/text.h"
#include "platform/win/handles.h"

namespace {

std::optional<SpatialLibrary> TryToLoad() {
    const std::wstring folder = JoinPath(GetExeFolder(), L"lib");
    // Adds the folder to the search path of the process, so that libraries which the DLL itself
    // needs are found there too.
    SetDllDirectoryW(folder.c_str());
    const HMODULE module = LoadLibraryW(JoinPath(folder, L"phonon.dll").c_str());
    SpatialLibrary library;
    // Stops at the first entry point that is missing; a table filled only in part is never handed
    // out.
    const bool complete = module && win::FindEntryPoint(module, "iplContextCreate", library.create_context) &&
                          win::FindEntryPoint(module, "iplContextRelease", library.release_context) &&
                          win::FindEntryPoint(module, "iplHRTFCreate", library.create_hrtf) &&
                          win::FindEntryPoint(module, "iplHRTFRelease", library.release_hrtf) &&
                          win::FindEntryPoint(module, "iplBinauralEffectCreate", library.create_effect) &&
                          win::FindEntryPoint(module, "iplBinauralEffectApply", library.apply_effect) &&
                          win::FindEntryPoint(module, "iplBinauralEffectRelease", library.release_effect);
    return complete ? std::optional(library) : std::nullopt;
}

}  // namespace

const SpatialLibrary* LoadSpatialLibrary() {
    // A failure is remembered as well, so a file that appears later is not noticed until the
    // program restarts.
    static const std::optional<SpatialLibrary> library = TryToLoad();
    return library ? &*library : nullptr;
}
