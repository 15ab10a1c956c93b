#pragma once

#include <ctime>
#include <string>
#include <string_view>

// Turns {year}, {année} and the like into strftime conversions.
std::wstring ExpandRecordingTemplate(std::wstring_view nameTemplate);
// The file's name without its extension. A template that gives no usable name falls back to the default one.
std::wstring MakeRecordingFileName(std::wstring_view nameTemplate, const std::tm& localTime);
