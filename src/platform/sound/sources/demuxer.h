#pragma once

#include <memory>
#include <optional>

#include "platform/sound/source.h"
#include "platform/sound/sources/bytes/ticks.h"
#include "platform/sound/sources/ffmpeg.h"

namespace sound {

constexpr AVRational kTickBase = {1, kTicksPerSecond};

// Cuts a file or a stream into the packets of one sound track. Any thread may call Duration.
class Demuxer {
public:
    virtual ~Demuxer() = default;

    // Of the packets being read. Its format is not filled in: only decoding tells it for certain.
    virtual SourceInfo Describe() const = 0;
    virtual const AVCodecParameters& Codec() const = 0;
    // Changes with a packet that needs a fresh decoder and may come with other tags.
    virtual int Section() const { return 0; }
    virtual std::optional<Ticks> Duration() const = 0;

    // False at the end. Times are in ticks; what lies before 0 only primes the decoder.
    // AV_PKT_FLAG_CORRUPT marks a packet that does not follow on from the last one.
    virtual bool Read(AVPacket& packet) = 0;
    // Goes to a packet at or, with luck, before `time`.
    virtual bool Seek(Ticks time) = 0;
};

}  // namespace sound
