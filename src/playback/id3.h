// ID3 tags. Every value is UTF-8, and empty when it is absent or cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kId3v1Size = 128;
constexpr std::size_t kId3v2HeaderSize = 10;

struct Id3v1Tag {
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment;
    std::string track;
    int genre = 255;
};

Id3v1Tag ParseId3v1(std::string_view block);
// Null beyond the standard's 80 names.
const char* GetId3v1GenreName(int number);

struct Id3Frame {
    std::string_view id;
    std::string_view data;
};

// The size of the whole tag, as its header claims it.
std::size_t GetId3v2Size(std::string_view header);
int GetId3v2Version(std::string_view tag);
// Both stop at the padding, and at the first frame that is empty or does not fit.
std::vector<Id3Frame> ListId3v2Frames(std::string_view tag);
std::vector<Id3Frame> ListEmbeddedId3Frames(std::string_view bytes, int version);

std::string FindId3v2Frame(std::string_view tag, std::string_view id);
// `data` is the encoding byte and the text.
std::string DecodeId3TextFrame(std::string_view data);
// For fields that are meant to be Latin-1 but which many programs fill with UTF-8.
std::string DecodeUtf8OrLatin1(std::string_view text);

// Of the first four bytes; of fewer, when there are fewer.
std::uint32_t ReadBigEndian32(std::string_view bytes);
