#pragma once

#include <string>
#include <string_view>

// The bytes of "update.bat", which waits for the program to close, unpacks `zip` over `folder` and starts it again.
std::string MakeUpdateScript(std::wstring_view zip, std::wstring_view folder, std::wstring_view exeName);
