/*
 * Collects the tags of a sound file and finds where the content between them lies. ReadStoredTags
 * leads: it reads the ID3v2 tag in front, passes over others that follow it, and then looks for
 * FLAC comments. Only an input of known length that need not be read in sequence is searched
 * further, for an ID3v2 tag inside and for tags at the end. If no tag has been found by then, the
 * end is worth reading even when the input is not local, unless the format keeps its tags inside.
 */
#include "platform/sound/sources/bytes/tag_blocks.h"

#include <algorithm>

#include "platform/sound/sound.h"

namespace sound {
namespace {

// A walk from block to block gives up after so many.
constexpr int kMaxBlocks = 256;

void ReadId3v2(ByteInput& input, std::int64_t offset, Tags& tags) {
    const std::int64_t claimed = Id3v2Size(ReadBytes(input, offset, kId3v2HeaderBytes));
    std::string tag = ReadBytes(input, offset, std::min<std::int64_t>(claimed, kMaxTagBytes));
    if (tag.size() < kId3v2HeaderBytes) return;
    // The size field leaves out the header and holds seven bits in each of four bytes, the lowest
    // last: 300 = 2 * 128 + 44 is written as 0, 0, 2, 44.
    if (std::ssize(tag) < claimed) {
        const std::size_t size = tag.size() - kId3v2HeaderBytes;
        for (int i = 0; i < 4; ++i) tag[9 - i] = static_cast<char>(size >> 7 * i & 0x7F);
    }
    // emplace keeps a tag that is already there, so the one in front wins over an embedded one.
    tags.emplace(BASS_TAG_ID3V2, std::move(tag));
}

// A chunk header is a four-byte name and a size of size_width bytes. first_chunk passes over the
// file's own header and the four-byte type after it: 4 + 4 + 4 = 12, or 4 + 8 + 4 = 16.
struct ChunkedFormat {
    std::string_view magic;
    int first_chunk;
    std::size_t size_width;
    decltype(BigEndian)* read_size;
};

constexpr ChunkedFormat kChunkedFormats[] = {
    {"RIFF", 12, 4, LittleEndian},
    {"FORM", 12, 4, BigEndian},
    {"FRM8", 16, 8, BigEndian},
};

void ReadId3v2Chunk(ByteInput& input, const ChunkedFormat& format, Tags& tags) {
    const std::int64_t end = input.Size().value_or(0);
    std::int64_t offset = format.first_chunk;
    for (int i = 0; i < kMaxBlocks && offset < end; ++i) {
        const std::string header = ReadBytes(input, offset, 4 + format.size_width);
        offset += 4 + format.size_width;
        if (AsciiLower(header).starts_with("id3 ")) return ReadId3v2(input, offset, tags);
        const std::uint64_t size = format.read_size(header, 4, format.size_width);
        // Tested before it is added, so that a huge 64-bit size cannot overflow offset. Chunks are
        // padded to an even length: one of 5 bytes takes 6.
        if (offset >= end || size >= static_cast<std::uint64_t>(end - offset)) return;
        offset += size + size % 2;
    }
}

void ReadEmbeddedId3v2(ByteInput& input, std::string_view head, Tags& tags) {
    for (const ChunkedFormat& format : kChunkedFormats) {
        if (head.starts_with(format.magic)) ReadId3v2Chunk(input, format, tags);
    }
    if (!head.starts_with("DSD ")) return;
    const auto offset = static_cast<std::int64_t>(LittleEndian(head, 20, 8));
    if (offset > 0 && offset < input.Size()) ReadId3v2(input, offset, tags);
}

void ReadFlacComments(ByteInput& input, std::int64_t offset, Tags& tags) {
    constexpr int kCommentBlock = 4, kLastBlock = 0x80;
    for (int i = 0; i < kMaxBlocks; ++i) {
        const std::string header = ReadBytes(input, offset, 4);
        if (header.size() < 4) return;
        const std::size_t size = BigEndian(header, 1, 3);
        // The low seven bits of the first byte are the block's type; the top one marks the last
        // block.
        if ((header[0] & 0x7F) == kCommentBlock) {
            tags[BASS_TAG_OGG] = PackList(ParseVorbisComments(ReadBytes(input, offset + 4, size)));
            return;
        }
        if (header[0] & kLastBlock) return;
        offset += 4 + size;
    }
}

TagList ParseApeItems(std::string_view items) {
    constexpr std::uint64_t kNotText = 6;
    TagList list;
    // The search starts at 8 because the size and flags before the name may hold zeros. For
    // "Title" with the value "Song", nameEnd is 13 and the next item starts at 13 + 1 + 4 = 18.
    for (std::size_t nameEnd; (nameEnd = items.find('\0', 8)) != items.npos;) {
        const std::size_t size = LittleEndian(items, 0, 4);
        if (size > items.size() - nameEnd - 1) break;
        if (!(LittleEndian(items, 4, 4) & kNotText)) {
            list.push_back(std::string(items.substr(8, nameEnd - 8)).append("=").append(items, nameEnd + 1, size));
        }
        items.remove_prefix(nameEnd + 1 + size);
    }
    return list;
}

// Returns where the tags at the end of the file begin.
std::int64_t ReadTrailingTags(ByteInput& input, std::int64_t end, Tags& tags) {
    constexpr std::int64_t kId3v1Bytes = 128, kApeFooterBytes = 32;
    constexpr std::uint64_t kApeHasHeader = 0x80000000;
    // Asked for first, so that a server sends both in one answer.
    std::string footer = ReadBytes(input, end - kId3v1Bytes - kApeFooterBytes, kApeFooterBytes);
    std::string id3v1 = ReadBytes(input, end - kId3v1Bytes, kId3v1Bytes);
    if (id3v1.size() == kId3v1Bytes && id3v1.starts_with("TAG")) {
        tags[BASS_TAG_ID3] = std::move(id3v1);
        end -= kId3v1Bytes;
    } else {
        footer = ReadBytes(input, end - kApeFooterBytes, kApeFooterBytes);
    }
    // This size takes in the items and the footer but not the header. With end at 9872, a size of
    // 500 and a header, the items start at 9372 and the tag at 9340.
    const std::int64_t size = LittleEndian(footer, 12, 4);
    if (!footer.starts_with("APETAGEX") || size < kApeFooterBytes || size > end) return end;
    const std::size_t itemBytes = std::min<std::size_t>(size - kApeFooterBytes, kMaxTagBytes);
    tags[BASS_TAG_APE] = PackList(ParseApeItems(ReadBytes(input, end - size, itemBytes)));
    return end - size - (LittleEndian(footer, 20, 4) & kApeHasHeader ? kApeFooterBytes : 0);
}

// These keep their tags inside, and whatever looks like a tag at their end is sound.
bool HasOwnTags(std::string_view head) {
    return head.starts_with("OggS") || head.starts_with("fLaC") || head.find("ftyp") == 4;
}

}  // namespace

std::int64_t Id3v2Size(std::string_view bytes) {
    constexpr int kHasFooter = 0x10;
    if (bytes.size() < kId3v2HeaderBytes || !bytes.starts_with("ID3") || bytes[3] < 2 || bytes[3] > 4) return 0;
    std::int64_t size = 0;
    // Each byte carries seven bits: 0, 0, 2, 1 is 257, so the tag takes 267 bytes, or 277 with a
    // footer.
    for (const char byte : bytes.substr(6, 4)) {
        if (byte & 0x80) return 0;
        size = size << 7 | byte;
    }
    return size + kId3v2HeaderBytes * (bytes[3] == 4 && (bytes[5] & kHasFooter) ? 2 : 1);
}

StoredTags ReadStoredTags(ByteInput& input) {
    // Reaches to the end of the eight-byte offset at 20 that ReadEmbeddedId3v2 takes from a DSF
    // header.
    constexpr std::size_t kHeadBytes = 28;
    StoredTags stored{.tags = {}, .content_end = input.Size()};
    std::string head = ReadBytes(input, 0, kHeadBytes);
    ReadId3v2(input, 0, stored.tags);
    for (int i = 0; i < kMaxBlocks && Id3v2Size(head) > 0; ++i) {
        stored.content_start += Id3v2Size(head);
        head = ReadBytes(input, stored.content_start, kHeadBytes);
    }
    if (head.starts_with("fLaC")) ReadFlacComments(input, stored.content_start + 4, stored.tags);
    if (!input.Size() || input.Cost() == Access::kSequential) return stored;

    ReadEmbeddedId3v2(input, head, stored.tags);
    const bool worthARequest = stored.tags.empty() && !HasOwnTags(head);
    if (input.Cost() == Access::kLocal || worthARequest) {
        stored.content_end = ReadTrailingTags(input, *input.Size(), stored.tags);
    }
    return stored;
}

TagList ParseVorbisComments(std::string_view block) {
    // Takes a four-byte length and its text off the front of block, or leaves block as it is when
    // the text does not fit.
    const auto takeText = [&block]() -> std::optional<std::string_view> {
        const std::size_t size = LittleEndian(block, 0, 4);
        if (block.size() < 4 || size > block.size() - 4) return {};
        const std::string_view text = block.substr(4, size);
        block.remove_prefix(4 + size);
        return text;
    };
    TagList comments;
    if (!takeText() || block.size() < 4) return comments;
    std::uint64_t count = LittleEndian(block, 0, 4);
    block.remove_prefix(4);
    // The count is only a claim: the loop also ends when no whole text is left, and what came
    // before is kept.
    for (; count > 0; --count) {
        const auto comment = takeText();
        if (!comment) break;
        const std::string name = AsciiLower(comment->substr(0, comment->find('=')));
        if (!name.empty() && name != "metadata_block_picture" && name != "coverart") comments.emplace_back(*comment);
    }
    NumberChaptersFromOne(comments);
    return comments;
}

}  // namespace sound
