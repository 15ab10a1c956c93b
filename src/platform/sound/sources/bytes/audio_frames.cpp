/*
 * Turns raw bytes into compressed audio frames. ParseFrameHeader tells ADTS from MPEG, and both
 * HoldsFrames and FrameScanner build on it, demanding a chain of headers because a lone one can
 * arise by chance. The scanner slides a buffer over its input: Next parses a header, IsBorneOut
 * looks ahead, and the offset then moves by the frame's size or on to the next possible header.
 */
#include "platform/sound/sources/bytes/audio_frames.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/sources/bytes/tag_blocks.h"

namespace sound {
namespace {

constexpr std::size_t kHeaderBytes = 7;

// The 7 bytes form one 56-bit number, so each shift counts the bits after a field. The last two
// bits hold the number of 1024-sample blocks less one: 0 gives 1024 samples, 3 gives 4096.
std::optional<FrameHeader> ParseAdtsHeader(std::uint64_t bits) {
    constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    const std::size_t rateIndex = bits >> 34 & 15;
    const int size = bits >> 13 & 0x1FFF;
    if (bits >> 44 != 0xFFF || rateIndex >= std::size(kRates) || size <= int{kHeaderBytes}) return {};
    return FrameHeader{FrameCodec::kAdts, kRates[rateIndex], 1024 * static_cast<int>((bits & 3) + 1), size, 0};
}

std::optional<FrameHeader> ParseMpegHeader(std::uint32_t bits) {
    constexpr short kKbps[][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1, layers 1 to 3
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // MPEG-2 and 2.5, layer 1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // and their layers 2 and 3
    };
    constexpr int kRates[] = {44100, 48000, 32000};
    constexpr int kRateDivisors[] = {4, 0, 2, 1};
    const int divisor = kRateDivisors[bits >> 19 & 3];
    const int layer = 4 - (bits >> 17 & 3);
    const int kbpsIndex = bits >> 12 & 15, rateIndex = bits >> 10 & 3, padding = bits >> 9 & 1;
    // This must precede the arithmetic below: divisor 0 would divide by zero and rate index 3
    // would overrun its table. Bitrate index 0 names no bitrate to compute a size from.
    if (bits >> 21 != 0x7FF || divisor == 0 || kbpsIndex == 0 || kbpsIndex == 15 || rateIndex == 3) return {};

    const bool mpeg1 = divisor == 1;
    const int rate = kRates[rateIndex] / divisor;
    const int kbps = kKbps[mpeg1 ? layer - 1 : std::min(layer + 2, 4)][kbpsIndex];
    const int samples = layer == 1 ? 384 : (layer == 3 && !mpeg1 ? 576 : 1152);
    const int slot = layer == 1 ? 4 : 1;
    // Layer 1 is sized in 4-byte slots, so rounding down comes before the multiplication. Layer 3
    // at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, 418 with padding.
    const int size = (samples / 8 / slot * kbps * 1000 / rate + padding) * slot;
    return FrameHeader{static_cast<FrameCodec>(layer), rate, samples, size, kbps};
}

bool AreOfOneStream(const FrameHeader& a, const FrameHeader& b) { return a.codec == b.codec && a.rate == b.rate; }

bool StartsTag(std::string_view bytes) {
    return bytes.starts_with("ID3") || bytes.starts_with("TAG") || bytes.starts_with("APETAG") ||
           bytes.starts_with("LYRICS");
}

// Absent fields take no room, so those present must be taken in this order, even the unused
// quality. Fields cut off read as 0.
StreamSummary ParseXingHeader(std::string_view header) {
    constexpr int kHasFrames = 1, kHasBytes = 2, kHasContents = 4, kHasQuality = 8;
    constexpr std::size_t kContentsBytes = 100;
    constexpr int kDecoderDelay = 529;
    const std::uint64_t flags = BigEndian(header, 4, 4);
    StreamSummary summary;
    summary.variable = header.starts_with("Xing");
    const auto take = [&header](std::size_t count) {
        const std::string_view taken = header.substr(0, count);
        header.remove_prefix(taken.size());
        return taken;
    };
    take(8);
    if (flags & kHasFrames) summary.frames = BigEndian(take(4), 0, 4);
    if (flags & kHasBytes) summary.bytes = BigEndian(take(4), 0, 4);
    if (flags & kHasContents) summary.contents = take(kContentsBytes);
    if (flags & kHasQuality) take(4);
    if (header.starts_with("LAME") || header.starts_with("Lav")) {
        const int added = static_cast<int>(BigEndian(header, 21, 3));
        // Two 12-bit counts share three bytes. The decoder's delay lengthens the start and uses up
        // padding: 576 and 1105 become 1105 leading and 576 trailing.
        summary.leading = (added >> 12) + kDecoderDelay;
        summary.trailing = std::max((added & 0xFFF) - kDecoderDelay, 0);
    }
    return summary;
}

}  // namespace

std::optional<FrameHeader> ParseFrameHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || bytes[0] != '\xFF') return {};
    const std::uint64_t bits = BigEndian(bytes, 0, kHeaderBytes);
    // ADTS has zero in both layer bits. ParseMpegHeader therefore sees only layers 1 to 3, which
    // match the FrameCodec values.
    const bool namesLayer = bytes[1] & 6;
    return namesLayer ? ParseMpegHeader(static_cast<std::uint32_t>(bits >> 24)) : ParseAdtsHeader(bits);
}

bool HoldsFrames(std::string_view bytes, bool whole) {
    constexpr int kLongRun = 8;
    for (std::size_t start = 0; start < bytes.size(); ++start) {
        const auto first = ParseFrameHeader(bytes.substr(start));
        if (!first) continue;
        int run = 0;
        std::size_t at = start;
        for (auto header = first; header && AreOfOneStream(*header, *first);) {
            if (++run == kLongRun) return true;
            at += header->bytes;
            if (at >= bytes.size()) break;
            header = ParseFrameHeader(bytes.substr(at));
        }
        // A short run must start at the first byte, have two frames or more and reach the end or a
        // tag. Its last frame may be cut short.
        if (whole && start == 0 && run > 1 && (at >= bytes.size() || StartsTag(bytes.substr(at)))) return true;
    }
    return false;
}

std::optional<StreamSummary> ParseStreamSummary(std::string_view frame) {
    // It follows the side information, whose size goes by the version and the channels.
    for (const std::size_t offset : {13, 21, 36}) {
        const std::string_view header = frame.substr(std::min(offset, frame.size()));
        if (header.starts_with("Xing") || header.starts_with("Info")) return ParseXingHeader(header);
        if (header.starts_with("VBRI")) {
            StreamSummary summary;
            summary.bytes = BigEndian(header, 10, 4);
            summary.frames = BigEndian(header, 14, 4);
            summary.variable = true;
            return summary;
        }
    }
    return {};
}

FrameScanner::FrameScanner(ByteInput& input, std::int64_t offset, std::size_t readSize)
    : input_(input), read_size_(readSize), offset_(offset), buffer_offset_(offset) {}

// Forgetting the end lets reading be tried again after a failed read. `atFrame` decides how much
// proof the next frame needs.
void FrameScanner::MoveTo(std::int64_t offset, bool atFrame) {
    offset_ = buffer_offset_ = offset;
    buffered_ = 0;
    in_step_ = atFrame;
    input_ended_ = false;
}

std::optional<Frame> FrameScanner::Next() {
    constexpr int kFollowersToRegainStep = 3;
    for (;;) {
        const std::string_view bytes = Peek(offset_, kId3v2HeaderBytes);
        if (bytes.size() < kHeaderBytes) return {};
        // Out of step, a tag's size is not believed, since chance letters could skip good frames.
        if (const std::int64_t tagSize = in_step_ ? Id3v2Size(bytes) : 0) {
            offset_ += tagSize;
            continue;
        }
        const auto header = ParseFrameHeader(bytes);
        if (header && IsBorneOut(*header, in_step_ ? 1 : kFollowersToRegainStep)) {
            const Frame frame{*header, offset_, Peek(offset_, header->bytes).substr(0, header->bytes), !in_step_};
            offset_ += header->bytes;
            in_step_ = true;
            return frame;
        }
        // A refused header may overlap a real one, so only one byte is skipped. `bytes` is not
        // touched in that case, because IsBorneOut may have moved the buffer under it.
        offset_ += header ? 1 : std::min(bytes.find('\xFF', 1), bytes.size());
        in_step_ = false;
    }
}

// Each peek starts one byte before a frame's end to learn whether that frame is complete. For 417
// bytes at offset 1000 it starts at 1416, and the next header at 1417.
bool FrameScanner::IsBorneOut(FrameHeader header, int followers) {
    std::int64_t end = offset_;
    for (int i = 0; i < followers; ++i) {
        end += header.bytes;
        std::string_view next = Peek(end - 1, 1 + kHeaderBytes);
        const bool trusted = in_step_ || i > 0;
        // A candidate that is itself cut short is refused. At i = 2 two followers have already
        // agreed, which is enough.
        if (next.empty()) return i > 1;
        next.remove_prefix(1);
        // At the end or a tag, a frame in step needs no follower; one out of step needs one.
        if (next.size() < kHeaderBytes || StartsTag(next)) return trusted;
        const auto follower = ParseFrameHeader(next);
        // A stream may change its rate, but chance alone must not bring us into step.
        if (!follower || !(in_step_ || AreOfOneStream(header, *follower))) return false;
        header = *follower;
    }
    return true;
}

// Moving or growing the buffer invalidates earlier views. If `offset_` has jumped past the buffer,
// all of it is dropped and reading resumes there.
std::string_view FrameScanner::Peek(std::int64_t offset, std::size_t count) {
    while (!input_ended_ && offset - buffer_offset_ + count > buffered_) {
        const std::size_t used = std::min<std::int64_t>(offset_ - buffer_offset_, buffered_);
        buffered_ -= used;
        std::memmove(buffer_.data(), buffer_.data() + used, buffered_);
        buffer_offset_ = offset_;
        if (buffer_.size() < buffered_ + read_size_) buffer_.resize(buffered_ + read_size_);
        const std::size_t read = input_.ReadAt(buffer_offset_ + buffered_, std::span(buffer_).subspan(buffered_));
        buffered_ += read;
        input_ended_ = read == 0;
    }
    return std::string_view(buffer_.data(), buffered_)
        .substr(std::min<std::int64_t>(offset - buffer_offset_, buffered_));
}

}  // namespace sound
