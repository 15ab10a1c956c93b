// Runs yt-dlp and finds what it has saved. Any thread may call these.
#pragma once

#include <array>
#include <span>
#include <string>

#include "youtube/process.h"

// In the order in which they are looked for.
constexpr std::array kAudioExtensions = {L".m4a", L".mp4", L".aac", L".mp3", L".webm", L".opus"};

bool IsYtdlpAvailable();
// All that it printed, errors included; empty when it is missing, did not start or was ended for its silence.
std::wstring RunYtdlp(const std::wstring& arguments, const ProcessLimits& limits = {});

// The first file that is named `stem` and one of the extensions; empty without one. yt-dlp adds ".part" to the name
// until the file is whole, so what an interrupted run has left is not found.
std::wstring FindAudioFile(const std::wstring& stem, std::span<const wchar_t* const> extensions = kAudioExtensions);
