#pragma once

#include <string>
#include <string_view>

// A device name such as CON gets "_" in front.
std::wstring AvoidDeviceName(const std::wstring& name);

// Makes outside text fit to be one file or folder name: forbidden and control characters become "_", it is cut to
// `maxLength`, loses the dots and spaces that Windows drops from its end, and is no device name.
// Empty when nothing is left.
std::wstring MakeSafeFileName(std::wstring_view text, std::size_t maxLength);

// "stem.ext" for 1, then "stem (2).ext", "stem (3).ext" and so on.
std::wstring MakeNumberedName(std::wstring_view stem, int number, std::wstring_view extension);
