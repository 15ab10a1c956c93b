#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sound/source.h"
#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/converter.h"
#include "platform/sound/sources/demuxer.h"

namespace sound {

// What a decoder reads. Each member relies on those above it.
struct Media {
    std::shared_ptr<ByteInput> input;
    std::unique_ptr<ByteInput> content;  // `input` without the tags in front
    std::unique_ptr<Demuxer> demuxer;    // null when the format is not known
    Tags tags;                           // those that the demuxer does not tell
};

// The samples of a file or stream. Unlike other sources it waits for its input, so a URL needs a thread in between.
class Decoder final : public Source {
public:
    explicit Decoder(Media media) : media_(std::move(media)) {}

    // Decodes the first samples. Returns BASS_OK or the reason why there are none.
    int Open();

    const SourceInfo& Info() const override { return info_; }
    std::optional<std::int64_t> Length() const override;
    // Delivers from one packet at a time.
    ReadResult Read(float* samples, std::size_t frames) override;
    bool Seek(std::int64_t frame) override;

    // Where in the input the frames last read came from.
    std::int64_t InputOffset() const { return input_offset_; }

private:
    bool OpenCodec();
    SourceInfo Describe() const;
    // Hands the codec a packet, or the news that there is none left.
    void Feed();
    // Replaces the block with the next one. False at the end.
    bool DecodeBlock();
    void TakeFrame();
    void SkipTo(std::int64_t frame);
    std::int64_t BlockFrames() const { return std::ssize(block_) / info_.format.channels; }
    std::int64_t ToFrames(Ticks time) const { return av_rescale(time, info_.format.rate, kTicksPerSecond); }

    Media media_;
    SourceInfo info_;
    Ticks origin_ = 0;  // the time of frame 0

    av::Codec codec_;
    int section_ = 0;
    bool lossy_ = false;
    av::Packet packet_{av::Allocated(av_packet_alloc())};
    av::Frame frame_{av::Allocated(av_frame_alloc())};
    std::optional<Converter> converter_;  // made for the first frame
    int failures_ = 0;                    // packets in a row that did not decode
    bool ended_ = false;

    std::vector<float> block_;
    std::int64_t block_start_ = 0;  // in frames; only a seek relies on it
    std::int64_t delivered_ = 0;    // frames of the block
    std::int64_t input_offset_ = 0;
    Tags tags_;  // as last told
    std::optional<Tags> new_tags_;
};

}  // namespace sound
