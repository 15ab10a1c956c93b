// The sound layer's own readers of files and streams: tags, bare frames, Ogg pages, media signatures and proxy lists.
#include <algorithm>
#include <cstdlib>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/frame_index.h"
#include "platform/sound/sources/bytes/media_signature.h"
#include "platform/sound/sources/bytes/ogg_links.h"
#include "platform/sound/sources/bytes/proxy_rules.h"
#include "platform/sound/sources/bytes/tag_blocks.h"

namespace {

using namespace sound;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Delivers in small pieces, as a network does, and may claim more than it has.
class MemoryInput : public ByteInput {
public:
    MemoryInput(std::string_view bytes, std::int64_t size) : bytes_(bytes), size_(size) {}

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override {
        Require(offset >= 0);
        // At most 301 bytes a call, so a reader that takes a short read for the end goes wrong
        // here. From the end of the real bytes on it gives 0, even if Size() claims more; copy
        // would throw for an offset beyond them.
        return offset < std::ssize(bytes_) ? bytes_.copy(bytes.data(), AtMost(bytes, 301).size(), offset) : 0;
    }
    std::optional<std::int64_t> Size() const override { return size_; }

private:
    std::string_view bytes_;
    std::int64_t size_;
};

void CheckTags(ByteInput& input) {
    for (const auto& [kind, bytes] : ReadStoredTags(input).tags) {
        if (kind == BASS_TAG_ID3V2) {
            constexpr int kFooterBytes = 10;
            // The size that the tag states may exceed the stored bytes only by a footer, which
            // needs version 4 and the flag 0x10. With both, a stated 30 passes for 20 stored
            // bytes; without them it aborts.
            Require(Id3v2Size(bytes) <= std::ssize(bytes) + (bytes[3] == 4 && (bytes[5] & 0x10) ? kFooterBytes : 0));
        } else if (kind != BASS_TAG_ID3) {
            // Tags other than the two ID3 kinds must end with a zero and be UTF-8 already, so that
            // converting them changes nothing.
            Require(bytes.back() == '\0' && ToUtf8(bytes) == bytes);
        }
    }
}

void CheckFrames(ByteInput& input) {
    FrameScanner scanner(input, 0, 512);
    auto frame = scanner.Next();
    if (!frame) return;
    // The first frame sets up the index, and is also the first one that the loop below adds.
    FrameIndex index(frame->header, frame->offset, *input.Size(), ParseStreamSummary(frame->bytes));
    // Has to hold at every stage: before any frame is added, between frames, and after Finish.
    const auto checkIndex = [&] {
        Require(index.Duration() >= 0 && index.Kbps() >= 0);
        for (const Ticks time : {Ticks{1}, index.Duration() / 2, index.Duration()}) {
            const FrameIndex::Point point = index.Locate(time);
            // The point may lie before the time asked for but not after it, since a decoder can
            // run forward to the time but not back. The offset is held to the claimed size, not to
            // the real one.
            Require(point.time <= time && point.offset >= 0 && point.offset <= input.Size());
        }
    };
    for (; frame; frame = scanner.Next()) {
        Require(std::ssize(frame->bytes) == frame->header.bytes);
        checkIndex();
        index.Add(frame->header, frame->offset);
    }
    index.Finish();
    checkIndex();
}

void CheckOgg(ByteInput& input) {
    Require(*input.Size() == 0 || FindOggLinkEnd(input, 0) > 0);
    for (std::optional<std::int64_t> start = 0; start;) {
        LiveOggLink link(input, *start);
        StreamTitleFromComments(PackList(ReadOggComments(link)));
        const auto next = link.FindNextLink();
        // Each link must start beyond the one before it. Otherwise this loop, and a player that
        // follows the links, could go round for ever.
        Require(!next || next > start);
        start = next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Once with the true size and once with a claim of kLargestInput, so that the readers also
    // meet an input that ends long before its stated size.
    for (const std::int64_t claimed : {std::ssize(bytes), kLargestInput}) {
        MemoryInput input(bytes, claimed);
        CheckTags(input);
        CheckFrames(input);
        CheckOgg(input);
    }
    HoldsFrames(bytes, true);
    StartsLikeMedia(bytes.substr(0, kMediaOpeningBytes), bytes.size() < kMediaOpeningBytes);
    ChooseProxy(bytes, bytes, "http", "a.b.example");
    return 0;
}
