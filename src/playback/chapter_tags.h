// The two ways in which a file's tags hold chapters. One without a title is called "Chapter n".
#pragma once

#include <string_view>
#include <vector>

#include "playback/chapter.h"
#include "playback/tag_text.h"

// CHAPTERnnn and CHAPTERnnnNAME comments, in the order of their numbers.
std::vector<Chapter> ReadVorbisChapters(const TagList& comments);
// CHAP frames, in the order of their starts.
std::vector<Chapter> ReadId3Chapters(std::string_view tag);
