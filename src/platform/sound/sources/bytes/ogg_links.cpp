/*
 * Finds where one link of a chained Ogg stream ends and reads the comments near its start.
 * FindOggLinkEnd needs a known length and narrows the place down by halving. A live stream can
 * only be walked forward, so LiveOggLink goes from page to page and hands out nothing beyond
 * walked_. Both take the first page that starts a stream, after pages that do not, for the
 * beginning of the next link.
 */
#include "platform/sound/sources/bytes/ogg_links.h"

#include <algorithm>
#include <set>

#include "platform/sound/sources/bytes/tag_blocks.h"

namespace sound {
namespace {

constexpr std::string_view kPageMagic{"OggS\0", 5};
constexpr std::size_t kPageHeaderBytes = 27;
// At most 255 segments of at most 255 bytes: 27 + 255 + 65025 = 65307.
constexpr std::int64_t kLongestPage = kPageHeaderBytes + 255 + 255 * 255;

struct Page {
    std::int64_t offset;
    std::int64_t body;
    std::int64_t end;
    std::uint64_t serial;
    bool starts_stream;
    std::string segments;  // their sizes; one below 255 ends a packet
};

// The body is not read: its end is the sum of the segment sizes.
std::optional<Page> ReadPage(ByteInput& input, std::int64_t offset) {
    const std::string header = ReadBytes(input, offset, kPageHeaderBytes);
    if (header.size() < kPageHeaderBytes || !header.starts_with(kPageMagic)) return {};
    std::string segments = ReadBytes(input, offset + kPageHeaderBytes, BigEndian(header, 26, 1));
    const std::int64_t body = offset + kPageHeaderBytes + segments.size();
    std::int64_t end = body;
    for (const unsigned char size : segments) end += size;
    return Page{offset, body, end, LittleEndian(header, 14, 4), (header[5] & 2) != 0, std::move(segments)};
}

// The first page at or after `offset`, unless more than a few pages' worth of damage lies before it.
std::optional<Page> FindPage(ByteInput& input, std::int64_t offset) {
    constexpr std::size_t kStep = 4096;
    if (auto page = ReadPage(input, offset)) return page;
    for (std::int64_t at = offset; at < offset + 4 * kLongestPage; at += kStep) {
        // The extra bytes let a magic that straddles two steps be found whole.
        const std::string bytes = ReadBytes(input, at, kStep + kPageMagic.size());
        if (const std::size_t found = bytes.find(kPageMagic); found != bytes.npos) return ReadPage(input, at + found);
        if (bytes.size() < kStep) break;
    }
    return {};
}

// What stands before the comments in the second packet of a stream; none when it is not a stream of sound.
std::optional<std::size_t> CommentPrefixSize(std::string_view firstPacket) {
    // The second packet opens with a type byte and "vorbis" (7 bytes), "OpusTags" (8) or a FLAC
    // block header (4).
    if (firstPacket.starts_with("\1vorbis")) return 7;
    if (firstPacket.starts_with("OpusHead")) return 8;
    if (firstPacket.starts_with("\177FLAC")) return 4;
    return {};
}

}  // namespace

std::int64_t FindOggLinkEnd(ByteInput& file, std::int64_t start) {
    const std::int64_t size = file.Size().value_or(0);
    std::set<std::uint64_t> serials;
    std::int64_t low = start;
    for (std::optional<Page> page; (page = ReadPage(file, low)) && page->starts_stream; low = page->end) {
        serials.insert(page->serial);
    }
    if (serials.empty()) return size;

    // Most files have one link, so the first look is at the end.
    std::int64_t high = size;
    // low stays at the end of a page of this link, and high at the file's end or where a look
    // found no page of it. The walk below covers the short stretch that is left.
    for (std::int64_t look = size - kLongestPage; high - low > kLongestPage; look = low + (high - low) / 2) {
        const auto page = FindPage(file, look);
        if (page && serials.contains(page->serial)) {
            low = page->end;
        } else {
            high = look;
        }
    }
    for (std::optional<Page> page; (page = FindPage(file, low)); low = page->end) {
        if (page->starts_stream) return page->offset;
    }
    return size;
}

TagList ReadOggComments(ByteInput& link) {
    std::optional<std::size_t> prefix;
    std::uint64_t serial = 0;
    std::string packet;
    for (auto page = ReadPage(link, 0); page && page->offset < std::int64_t{kMaxTagBytes};
         page = ReadPage(link, page->end)) {
        if (!prefix) {
            if (!page->starts_stream) break;
            prefix = CommentPrefixSize(ReadBytes(link, page->body, 8));
            serial = page->serial;
        } else if (page->serial == serial) {
            // A segment below 255 ends the packet: sizes 255, 255, 40 give 2 * 255 + 40 = 550
            // bytes. If all are 255, the packet runs on into the next page with this serial.
            const std::size_t last = page->segments.find_first_not_of('\xFF');
            const bool ends = last != std::string::npos;
            packet += ReadBytes(link, page->body,
                                ends ? 255 * last + BigEndian(page->segments, last, 1) : page->end - page->body);
            if (ends) break;
        }
    }
    if (!prefix || packet.size() < *prefix) return {};
    return ParseVorbisComments(std::string_view(packet).substr(*prefix));
}

bool LiveOggLink::WalkOnePage() {
    const auto page = next_link_ ? std::nullopt : FindPage(stream_, walked_);
    if (!page) return false;
    // The pages that start a link's streams stand together at its front, so one that follows any
    // other page opens the next link. walked_ stays before it.
    if (page->starts_stream && past_first_pages_) {
        next_link_ = page->offset;
        return false;
    }
    past_first_pages_ = !page->starts_stream;
    walked_ = page->end;
    return true;
}

std::size_t LiveOggLink::ReadAt(std::int64_t offset, std::span<char> bytes) {
    offset += start_;
    while (offset >= walked_) {
        if (!WalkOnePage()) return 0;
    }
    return stream_.ReadAt(offset, AtMost(bytes, walked_ - offset));
}

// The result counts from the start of stream_, unlike the offsets of ReadAt, which count from
// start_.
std::optional<std::int64_t> LiveOggLink::FindNextLink() {
    while (WalkOnePage()) {
    }
    return next_link_;
}

}  // namespace sound
