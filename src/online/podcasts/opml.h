// OPML, the list of feeds that podcast programs exchange.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct OpmlFeed {
    std::wstring title;  // may be empty
    std::wstring url;

    bool operator==(const OpmlFeed&) const = default;
};

// Every outline that names a feed, however deep it lies.
std::vector<OpmlFeed> ParseOpml(std::wstring_view text);
// The bytes of a whole file.
std::string FormatOpml(const std::vector<OpmlFeed>& feeds);
