#include "playback/id3.h"

#include <algorithm>

#include "core/text.h"

namespace {

enum Encoding : char { kLatin1, kUtf16, kUtf16BigEndian, kUtf8 };

constexpr const char* kGenres[] = {"Blues",
                                   "Classic Rock",
                                   "Country",
                                   "Dance",
                                   "Disco",
                                   "Funk",
                                   "Grunge",
                                   "Hip-Hop",
                                   "Jazz",
                                   "Metal",
                                   "New Age",
                                   "Oldies",
                                   "Other",
                                   "Pop",
                                   "R&B",
                                   "Rap",
                                   "Reggae",
                                   "Rock",
                                   "Techno",
                                   "Industrial",
                                   "Alternative",
                                   "Ska",
                                   "Death Metal",
                                   "Pranks",
                                   "Soundtrack",
                                   "Euro-Techno",
                                   "Ambient",
                                   "Trip-Hop",
                                   "Vocal",
                                   "Jazz+Funk",
                                   "Fusion",
                                   "Trance",
                                   "Classical",
                                   "Instrumental",
                                   "Acid",
                                   "House",
                                   "Game",
                                   "Sound Clip",
                                   "Gospel",
                                   "Noise",
                                   "AlternRock",
                                   "Bass",
                                   "Soul",
                                   "Punk",
                                   "Space",
                                   "Meditative",
                                   "Instrumental Pop",
                                   "Instrumental Rock",
                                   "Ethnic",
                                   "Gothic",
                                   "Darkwave",
                                   "Techno-Industrial",
                                   "Electronic",
                                   "Pop-Folk",
                                   "Eurodance",
                                   "Dream",
                                   "Southern Rock",
                                   "Comedy",
                                   "Cult",
                                   "Gangsta",
                                   "Top 40",
                                   "Christian Rap",
                                   "Pop/Funk",
                                   "Jungle",
                                   "Native American",
                                   "Cabaret",
                                   "New Wave",
                                   "Psychadelic",
                                   "Rave",
                                   "Showtunes",
                                   "Trailer",
                                   "Lo-Fi",
                                   "Tribal",
                                   "Acid Punk",
                                   "Acid Jazz",
                                   "Polka",
                                   "Retro",
                                   "Musical",
                                   "Rock & Roll",
                                   "Hard Rock"};
static_assert(std::size(kGenres) == 80);

std::string_view Skip(std::string_view bytes, std::size_t count) { return bytes.substr(std::min(count, bytes.size())); }

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

std::uint32_t ReadGroups(std::string_view bytes, int bitsPerByte) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4)) value = value << bitsPerByte | (byte & ((1 << bitsPerByte) - 1));
    return value;
}

std::uint32_t ReadSynchsafe(std::string_view bytes) { return ReadGroups(bytes, 7); }

std::string Latin1ToUtf8(std::string_view text) {
    std::wstring wide;
    for (const char byte : text) wide += static_cast<unsigned char>(byte);
    return WideToUtf8(wide);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")) {
        bigEndian = bytes.front() == '\xFE';
        bytes.remove_prefix(2);
    }
    std::wstring wide;
    for (; bytes.size() >= 2; bytes.remove_prefix(2)) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? 0 : 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? 1 : 0]);
        wide += static_cast<wchar_t>(high << 8 | low);
    }
    return WideToUtf8(wide);
}

std::string DecodeText(char encoding, std::string_view text) {
    switch (encoding) {
        case kLatin1:
            return Latin1ToUtf8(text);
        case kUtf16:
        case kUtf16BigEndian:
            return Utf16ToUtf8(text, encoding == kUtf16BigEndian);
        case kUtf8:
            return std::string(UpToZero(text));
        default:
            return {};
    }
}

// After the encoding come three letters for the language and a terminated description, and only then the comment.
std::string DecodeCommentFrame(std::string_view data) {
    const char encoding = data.front();
    const std::string terminator(encoding == kUtf16 || encoding == kUtf16BigEndian ? 2 : 1, '\0');
    std::string_view rest = Skip(data, 4);
    while (!rest.empty() && !rest.starts_with(terminator)) rest = Skip(rest, terminator.size());
    return DecodeText(encoding, Skip(rest, terminator.size()));
}

}  // namespace

std::uint32_t ReadBigEndian32(std::string_view bytes) { return ReadGroups(bytes, 8); }

std::string DecodeUtf8OrLatin1(std::string_view text) {
    text = UpToZero(text);
    return IsValidUtf8(text) ? std::string(text) : Latin1ToUtf8(text);
}

Id3v1Tag ParseId3v1(std::string_view block) {
    if (block.size() < kId3v1Size) return {};
    const auto field = [block](std::size_t start, std::size_t width) {
        const std::string_view text = UpToZero(block.substr(start, width));
        return DecodeUtf8OrLatin1(text.substr(0, text.find_last_not_of(' ') + 1));
    };
    const auto number = [block](std::size_t at) { return static_cast<unsigned char>(block[at]); };
    // Version 1.1 ends the comment two bytes early, to make room for the track number.
    const bool hasTrack = number(125) == 0 && number(126) != 0;
    return {field(3, 30), field(33, 30), field(63, 30),
            field(93, 4), field(97, 30), hasTrack ? std::to_string(number(126)) : "",
            number(127)};
}

const char* GetId3v1GenreName(int number) {
    return number >= 0 && number < std::ssize(kGenres) ? kGenres[number] : nullptr;
}

std::size_t GetId3v2Size(std::string_view header) { return kId3v2HeaderSize + ReadSynchsafe(Skip(header, 6)); }

int GetId3v2Version(std::string_view tag) { return tag.size() > 3 ? static_cast<unsigned char>(tag[3]) : 0; }

std::vector<Id3Frame> ListEmbeddedId3Frames(std::string_view bytes, int version) {
    constexpr std::size_t kFrameHeaderSize = 10;
    std::vector<Id3Frame> frames;
    while (bytes.size() >= kFrameHeaderSize && bytes.front() != '\0') {
        const std::size_t size = version >= 4 ? ReadSynchsafe(bytes.substr(4)) : ReadBigEndian32(bytes.substr(4));
        if (size == 0 || size > bytes.size() - kFrameHeaderSize) break;
        frames.push_back({bytes.substr(0, 4), bytes.substr(kFrameHeaderSize, size)});
        bytes.remove_prefix(kFrameHeaderSize + size);
    }
    return frames;
}

std::vector<Id3Frame> ListId3v2Frames(std::string_view tag) {
    constexpr char kHasExtendedHeader = 0x40;
    if (tag.size() < kId3v2HeaderSize || !tag.starts_with("ID3")) return {};

    const int version = GetId3v2Version(tag);
    std::string_view body = tag.substr(0, GetId3v2Size(tag)).substr(kId3v2HeaderSize);
    if (tag[5] & kHasExtendedHeader) {
        body = Skip(body, version >= 4 ? ReadSynchsafe(body) : std::size_t{4} + ReadBigEndian32(body));
    }
    return ListEmbeddedId3Frames(body, version);
}

std::string DecodeId3TextFrame(std::string_view data) {
    return data.empty() ? "" : DecodeText(data.front(), data.substr(1));
}

std::string FindId3v2Frame(std::string_view tag, std::string_view id) {
    for (const Id3Frame& frame : ListId3v2Frames(tag)) {
        if (frame.id == id) return id == "COMM" ? DecodeCommentFrame(frame.data) : DecodeId3TextFrame(frame.data);
    }
    return {};
}
