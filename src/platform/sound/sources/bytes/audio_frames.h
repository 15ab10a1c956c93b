// MP1, MP2, MP3 and ADTS: bare runs of frames that carry no times, so that only counting them tells where one is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/bytes/ticks.h"

namespace sound {

enum class FrameCodec { kAdts, kLayer1, kLayer2, kLayer3 };

struct FrameHeader {
    FrameCodec codec;
    int rate;
    int samples;
    int bytes;  // header included
    int kbps;   // 0 for ADTS, which names none

    Ticks Duration() const { return TicksOf(samples); }
    Ticks TicksOf(std::int64_t count) const { return count * (kTicksPerSecond / rate); }
};

std::optional<FrameHeader> ParseFrameHeader(std::string_view bytes);

// Whether a long run of frames starts somewhere in `bytes`. With `whole`, a short one that fills them also counts.
bool HoldsFrames(std::string_view bytes, bool whole);

// What an encoder writes into a silent first frame: the Xing, Info or VBRI header.
struct StreamSummary {
    std::int64_t frames = 0;  // without that first one; 0 when not given
    std::int64_t bytes = 0;   // with it
    bool variable = false;
    std::string contents;  // for each hundredth of the time, 256ths of the bytes; may be empty
    // The samples that coding has added at the two ends.
    int leading = 0;
    int trailing = 0;
};

std::optional<StreamSummary> ParseStreamSummary(std::string_view frame);

struct Frame {
    FrameHeader header;
    std::int64_t offset;
    std::string_view bytes;  // valid until the scanner is used again
    bool after_damage;
};

// Walks from frame to frame, over tags and damage. A frame counts only when what follows it bears it out.
class FrameScanner {
public:
    FrameScanner(ByteInput& input, std::int64_t offset, std::size_t readSize);

    std::optional<Frame> Next();
    // Only from an offset known to be a frame's are the same frames found as on a walk from the start.
    void MoveTo(std::int64_t offset, bool atFrame);

private:
    // At least `count` bytes from `offset`, or all that there are. Bytes before `offset_` may be let go.
    std::string_view Peek(std::int64_t offset, std::size_t count);
    bool IsBorneOut(FrameHeader header, int followers);

    ByteInput& input_;
    std::size_t read_size_;
    std::int64_t offset_;
    bool in_step_ = false;
    std::string buffer_;
    std::int64_t buffer_offset_;
    std::size_t buffered_ = 0;
    bool input_ended_ = false;
};

}  // namespace sound
