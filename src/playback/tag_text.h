// Tags that come as text: name=value lists, header lines, and what a station sends while it plays.
// Everything is UTF-8, and an absent value is empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using TagList = std::vector<std::string_view>;

// Of zero-terminated texts that end with an empty one; null is an empty list.
TagList SplitTagList(const char* list);

std::string FindNameValueTag(const TagList& list, std::string_view name);
std::string GetHeaderTagValue(const TagList& headers, std::string_view name);
// Of key='value'; or key="value".
std::string GetMetaTagValue(std::string_view meta, std::string_view key);

struct SongName {
    std::string artist;
    std::string title;
};

SongName SplitStreamTitle(std::string_view streamTitle);
// "artist - title", or the title alone; empty without a title.
std::string JoinSongName(const SongName& song);
