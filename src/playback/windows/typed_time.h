#pragma once

#include <optional>
#include <string>

// Seconds, from "h:m:s", "m:s" or a number; what follows is ignored. None for anything else, and below zero.
std::optional<double> ParseTypedTime(const std::wstring& text);
