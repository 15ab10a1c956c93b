#include "platform/sound/sources/bytes/media_signature.h"

#include <algorithm>

#include "platform/sound/sources/bytes/audio_frames.h"
#include "platform/sound/sources/bytes/tag_blocks.h"

namespace sound {
namespace {

using namespace std::string_view_literals;

struct Mark {
    std::size_t offset;
    std::string_view bytes;
};

// A container is known by one mark, or by two where a family of files shares the first.
struct Signature {
    Mark first;
    Mark second = {0, ""};
};

constexpr Signature kSignatures[] = {
    {{0, "OggS"}},  // Vorbis, Opus, FLAC and Theora in Ogg
    {{0, "fLaC"}},
    {{0, "RIFF"}, {8, "WAVE"}},
    {{0, "RIFF"}, {8, "AVI "}},
    {{0, "RF64"}, {8, "WAVE"}},
    {{0, "FORM"}, {8, "AIFF"}},
    {{0, "FORM"}, {8, "AIFC"}},
    {{4, "ftyp"}},                                        // MP4, M4A, MOV, 3GP
    {{0, "\x1A\x45\xDF\xA3"}},                            // Matroska, WebM
    {{0, "FLV\x01"}},                                     // Flash video
    {{0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9"sv}},  // ASF: WMA, WMV
    {{0, "\0\0\1\xBA"sv}},                                // MPEG program stream
    {{0, "#!AMR"}},
    {{0, "wvpk"}},  // WavPack
    {{0, "MAC "}},  // Monkey's Audio
    {{0, ".snd"}},  // Sun audio
    {{0, "caff"}},  // Core Audio
};

bool HasMark(std::string_view bytes, const Mark& mark) {
    return bytes.substr(std::min(mark.offset, bytes.size())).starts_with(mark.bytes);
}

// An MPEG transport stream has no signature of its own, only a sync byte that opens each packet, and a broadcast may be
// joined in the middle of one. A long run of them is no text.
bool HoldsTransportPackets(std::string_view bytes) {
    constexpr std::size_t kPacketBytes = 188;
    constexpr int kLongRun = 8;
    for (std::size_t start = 0; start < std::min(kPacketBytes, bytes.size()); ++start) {
        int run = 0;
        for (std::size_t at = start; at < bytes.size() && bytes[at] == '\x47'; at += kPacketBytes) {
            if (++run == kLongRun) return true;
        }
    }
    return false;
}

}  // namespace

bool StartsLikeMedia(std::string_view opening, bool whole) {
    const bool known = std::ranges::any_of(kSignatures, [&](const Signature& signature) {
        return HasMark(opening, signature.first) && HasMark(opening, signature.second);
    });
    return known || Id3v2Size(opening) > 0 || HoldsFrames(opening, whole) || HoldsTransportPackets(opening);
}

}  // namespace sound
