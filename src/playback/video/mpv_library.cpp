/*
 * Finds a libmpv DLL, loads it and fills g_mpvLibrary with its functions. IsVideoLibraryAvailable
 * has to answer yes before anything is called through that table.
 */
#include "playback/video/mpv_library.h"

#include <algorithm>

#include "platform/win/handles.h"

namespace {

// Stops at the first name that is missing, so after a false the table may be only partly filled.
bool BindEntryPoints(HMODULE module, MpvLibrary& mpv) {
    constexpr const char* kUncalled[] = {"mpv_command_async", "mpv_command_string", "mpv_free_node_contents",
                                         "mpv_error_string"};
    // The type of each table field gives the type of its function, so one lambda serves them all.
    const auto bind = [module](const char* name, auto& entry) { return win::FindEntryPoint(module, name, entry); };
    return bind("mpv_create", mpv.create) && bind("mpv_initialize", mpv.initialize) &&
           bind("mpv_destroy", mpv.destroy) && bind("mpv_terminate_destroy", mpv.terminate_destroy) &&
           bind("mpv_set_option", mpv.set_option) && bind("mpv_set_option_string", mpv.set_option_string) &&
           bind("mpv_command", mpv.command) && bind("mpv_set_property", mpv.set_property) &&
           bind("mpv_set_property_string", mpv.set_property_string) && bind("mpv_get_property", mpv.get_property) &&
           bind("mpv_get_property_string", mpv.get_property_string) &&
           bind("mpv_observe_property", mpv.observe_property) && bind("mpv_wait_event", mpv.wait_event) &&
           bind("mpv_free", mpv.free) && std::ranges::all_of(kUncalled, [module](const char* name) {
               return GetProcAddress(module, name) != nullptr;
           });
}

bool LoadVideoLibrary() {
    for (const wchar_t* name : {L"libmpv-2.dll", L"mpv-2.dll", L"mpv-1.dll", L"libmpv.dll"}) {
        // The first DLL that loads settles the answer: if it lacks a function, the remaining names
        // are not tried. The module is not released, since the table points into it.
        if (HMODULE module = LoadLibraryW(name)) return BindEntryPoints(module, g_mpvLibrary);
    }
    return false;
}

}  // namespace

bool IsVideoLibraryAvailable() {
    // A static local is initialised once, even if several threads ask at the same moment, and a
    // failure is remembered as well.
    static const bool available = LoadVideoLibrary();
    return available;
}
