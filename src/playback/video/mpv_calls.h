// Calls into the one libmpv player from the UI thread. Without a player they do nothing and fail. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "playback/video/mpv_library.h"

inline mpv_handle* g_mpvHandle = nullptr;

inline bool HasVideoPlayer() { return g_mpvHandle != nullptr; }

// Runs `work` on another thread and meanwhile answers the messages that are sent to our windows, but no posted ones.
// The player's own window lies inside ours: while it comes or goes, the player waits for the UI thread, so the UI
// thread must not simply wait for the player. After `timeoutMs` the work is left to itself.
void RunBesideWindow(std::function<void()> work, DWORD timeoutMs = INFINITE);

bool RunVideoCommand(std::vector<const char*> words);
void SetVideoProperty(const char* name, const std::string& value);
void SetVideoProperty(const char* name, double value);
void SetVideoFlag(const char* name, bool value);
// Empty when the property is not available.
std::string GetVideoText(const std::string& name);
std::optional<std::int64_t> GetVideoNumber(const std::string& name);
