// The texts of tags: their encoding, and the lists in which the sound layer hands them out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sound {

// Each entry is "name=value", or a header line.
using TagList = std::vector<std::string>;

// Text that is not valid UTF-8 is read as Windows-1252.
std::string ToUtf8(std::string_view text);
std::string AsciiLower(std::string_view text);

// Zero-terminated UTF-8 texts, ended by an empty one.
std::string PackList(const TagList& list);
// What follows `prefix`, which is in lower case, in the first entry of a packed list that starts with it in any case.
std::string FindInPackedList(std::string_view packed, std::string_view prefix);

// Adds CHAPTERnnn and, unless the title is empty, CHAPTERnnnNAME.
void AddChapter(TagList& comments, int number, double seconds, std::string_view title);
// Some writers count their chapters from 0: those are moved up by one.
void NumberChaptersFromOne(TagList& comments);

// The artist and title of packed Vorbis comments as a station would send them; empty without a title.
std::string StreamTitleFromComments(std::string_view packed);

}  // namespace sound
