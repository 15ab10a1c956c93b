// Threads that nobody waits for, and how they hand their results to a window.
#pragma once

#include <windows.h>

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

// The function must use nothing that is destroyed at exit. False when no thread could be started.
template <typename Function, typename... Arguments>
bool StartWorker(Function function, Arguments&&... arguments) {
    try {
        std::thread(function, std::forward<Arguments>(arguments)...).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Posts `object` as the message's lParam, for TakePosted. It is freed here when the window has gone.
template <typename Object>
void PostOwned(HWND window, UINT message, std::unique_ptr<Object> object) {
    if (PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(object.get()))) static_cast<void>(object.release());
}

template <typename Object>
std::unique_ptr<Object> TakePosted(LPARAM lParam) {
    return std::unique_ptr<Object>(reinterpret_cast<Object*>(lParam));
}
