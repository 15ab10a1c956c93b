#pragma once

#include <string>
#include <string_view>

// A video's title as a file name without folder and extension; never empty.
std::wstring MakeYouTubeFileName(std::wstring_view title);
