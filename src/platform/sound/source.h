// What a channel reads its samples from: a file, a URL, a MIDI file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound/format.h"

namespace sound {

// BASS_TAG_* to the bytes that BASS_ChannelGetTags hands out, terminators included.
using Tags = std::map<std::uint32_t, std::string>;

// What does not change while a source is open.
struct SourceInfo {
    Format format;
    float bitrate = 0;  // kbit/s; 0 when unknown
    bool variable_bitrate = false;
    Tags tags;  // as they are at the first frame
};

enum class ReadState {
    kMore,     // read again
    kStarved,  // the network has delivered nothing more yet: read again later
    kEnded,    // nothing follows these frames
};

struct ReadResult {
    std::size_t frames = 0;
    ReadState state = ReadState::kMore;
    // The whole new set, when the tags change with the first of these frames.
    std::optional<Tags> new_tags;
};

// One thread at a time calls Read and Seek, and neither waits for the network. Any thread may call the rest.
// Destroying a source interrupts whatever it is waiting for.
class Source {
public:
    virtual ~Source() = default;

    virtual const SourceInfo& Info() const = 0;
    // In frames; none for a live stream.
    virtual std::optional<std::int64_t> Length() const = 0;
    // May deliver fewer frames than asked for. Every sample is finite.
    virtual ReadResult Read(float* samples, std::size_t frames) = 0;
    // The next read starts at `frame`, which is at most the length. False when the source cannot go there.
    virtual bool Seek(std::int64_t frame) = 0;
    // A remote file calls `arrived` once, on any thread, when it has arrived whole: at once if it has already.
    virtual void OnDownloaded(std::function<void()> /*arrived*/) {}
};

// A source, or the BASS_ERROR_* that says why there is none.
struct OpenResult {
    std::unique_ptr<Source> source;
    int error = 0;
};

}  // namespace sound
