// The names under which episodes are saved. A feed supplies them, so it must not be able to choose the place, or a file
// that Windows cannot open or delete.
#pragma once

#include <string>
#include <string_view>

// Empty when nothing of the text is left.
std::wstring SanitizeFileName(std::wstring_view text);
// With its dot; ".mp3" unless the address ends in a few plain letters and digits.
std::wstring GetUrlFileExtension(std::wstring_view url);
// The file name without number and extension. It is never empty, and leaves room for them in a path through `folder`.
std::wstring MakeEpisodeStem(std::wstring_view title, std::wstring_view folder);
