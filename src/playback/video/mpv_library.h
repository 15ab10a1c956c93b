// libmpv, bound at run time so that the program plays audio without it.
#pragma once

#include <mpv/client.h>

// The entry points that we call. The binding asks for a few more, which tell a whole library from a cut-down one.
struct MpvLibrary {
    decltype(mpv_create)* create;
    decltype(mpv_initialize)* initialize;
    decltype(mpv_destroy)* destroy;
    decltype(mpv_terminate_destroy)* terminate_destroy;
    decltype(mpv_set_option)* set_option;
    decltype(mpv_set_option_string)* set_option_string;
    decltype(mpv_command)* command;
    decltype(mpv_set_property)* set_property;
    decltype(mpv_set_property_string)* set_property_string;
    decltype(mpv_get_property)* get_property;
    decltype(mpv_get_property_string)* get_property_string;
    decltype(mpv_observe_property)* observe_property;
    decltype(mpv_wait_event)* wait_event;
    decltype(mpv_free)* free;
};

// Filled once IsVideoLibraryAvailable has said yes.
inline MpvLibrary g_mpvLibrary;

// The first call loads the library, for good; later ones repeat its answer.
bool IsVideoLibraryAvailable();
