// A chained Ogg stream is a series of links, each a complete stream with its own headers: one for every song.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/bytes/tag_text.h"

namespace sound {

// Where the link at `start` of a file ends. It looks at a few places only, however long the link is.
std::int64_t FindOggLinkEnd(ByteInput& file, std::int64_t start);

// The comments of the Vorbis, Opus or FLAC stream in the link that `link` starts with.
TagList ReadOggComments(ByteInput& link);

// The link at `start` of a live stream. It ends where the next one is found to begin.
class LiveOggLink : public ByteInput {
public:
    LiveOggLink(ByteInput& stream, std::int64_t start) : stream_(stream), start_(start), walked_(start) {}

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override;
    std::optional<std::int64_t> Size() const override { return {}; }
    Access Cost() const override { return Access::kSequential; }

    // Passes over the rest of the link. None when the stream has ended with it.
    std::optional<std::int64_t> FindNextLink();

private:
    bool WalkOnePage();

    ByteInput& stream_;
    std::int64_t start_;
    std::int64_t walked_;
    bool past_first_pages_ = false;
    std::optional<std::int64_t> next_link_;
};

}  // namespace sound
