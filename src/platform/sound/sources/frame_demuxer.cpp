#include "platform/sound/sources/frame_demuxer.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/sources/frame_counter.h"

namespace sound {
namespace {

constexpr std::size_t kReadBytes = 32 * 1024;
// By FrameCodec.
constexpr AVCodecID kCodecs[] = {AV_CODEC_ID_AAC, AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3};

class FrameDemuxer final : public Demuxer {
public:
    FrameDemuxer(ByteInput& input, std::int64_t start, std::optional<std::int64_t> end)
        : input_(input), frames_(input, 0, end), scanner_(frames_, start, kReadBytes) {
        codec_->codec_type = AVMEDIA_TYPE_AUDIO;
    }

    bool Open() {
        auto frame = scanner_.Next();
        const auto summary = frame ? ParseStreamSummary(frame->bytes) : std::nullopt;
        if (summary) frame = scanner_.Next();
        if (!frame) return false;
        first_ = frame->header;
        const std::int64_t start = frame->offset;
        NoteFormat(first_);
        if (summary) {
            leading_ = first_.TicksOf(summary->leading);
            trailing_ = first_.TicksOf(summary->trailing);
            summarised_ = summary->frames * first_.Duration();
        }
        FrameIndex index(first_, start, frames_.Size().value_or(start), summary);
        scanner_.MoveTo(start, true);
        CountFirstFrames(index);
        if (frames_.Size()) counter_.emplace(input_, std::move(index));
        scanner_.MoveTo(start, true);
        return true;
    }

    SourceInfo Describe() const override { return {{}, kbps_, variable_, {}}; }
    const AVCodecParameters& Codec() const override { return *codec_; }
    int Section() const override { return section_; }

    std::optional<Ticks> Duration() const override {
        if (!counter_) return {};
        const Ticks counted = counter_->Duration();
        return std::max<Ticks>(counted - leading_ - (counted == summarised_ ? trailing_ : 0), 0);
    }

    bool Read(AVPacket& packet) override {
        const auto frame = scanner_.Next();
        av_packet_unref(&packet);
        if (!frame || av_new_packet(&packet, frame->header.bytes) < 0) return false;
        std::memcpy(packet.data, frame->bytes.data(), frame->bytes.size());
        packet.pts = packet.dts = time_ - leading_;
        packet.duration = frame->header.Duration();
        packet.pos = frame->offset;
        if (frame->after_damage) packet.flags |= AV_PKT_FLAG_CORRUPT;
        NoteFormat(frame->header);
        time_ += packet.duration;
        DropTrailingSamples(packet);
        if (counter_) counter_->ReadOn();
        return true;
    }

    bool Seek(Ticks time) override {
        if (!counter_) return false;
        const FrameIndex::Point point = counter_->Locate(time + leading_);
        scanner_.MoveTo(point.offset, point.exact);
        time_ = point.time;
        return true;
    }

private:
    // FFmpeg's decoder would give the first frame at a new rate the old one.
    void NoteFormat(const FrameHeader& header) {
        const AVCodecID id = kCodecs[static_cast<int>(header.codec)];
        if (id != codec_->codec_id || header.rate != rate_) ++section_;
        codec_->codec_id = id;
        rate_ = header.rate;
    }

    // Without a summary only they tell the bitrate, and with it the length. A disk gives two minutes of them at once.
    // Where a file has a size its count tells whether they reach its end, since a read that failed looks the same here.
    void CountFirstFrames(FrameIndex& index) {
        const int count = input_.Cost() == Access::kLocal && !index.IsSummarised() ? 4096 : 16;
        for (int i = 0; i < count; ++i) {
            const auto frame = scanner_.Next();
            if (!frame) {
                if (!frames_.Size()) index.Finish();
                break;
            }
            index.Add(frame->header, frame->offset);
        }
        kbps_ = index.Kbps();
        variable_ = index.IsVariable();
    }

    // What the encoder added to fill its last frames would be a gap between the tracks of an album.
    void DropTrailingSamples(AVPacket& packet) const {
        const Ticks excess = std::min(time_ - (summarised_ - trailing_), packet.duration);
        if (excess <= 0 || time_ > summarised_ || !counter_ || counter_->Duration() != summarised_) return;
        if (std::uint8_t* skip = av_packet_new_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, 10)) {
            AV_WL32(skip + 4, excess / first_.TicksOf(1));
        }
    }

    ByteInput& input_;
    InputSlice frames_;
    FrameScanner scanner_;
    av::CodecParameters codec_{av::Allocated(avcodec_parameters_alloc())};
    int rate_ = 0;
    int section_ = 0;
    FrameHeader first_{};
    float kbps_ = 0;
    bool variable_ = false;
    // From the encoder's summary.
    Ticks leading_ = 0;
    Ticks trailing_ = 0;
    Ticks summarised_ = 0;

    Ticks time_ = 0;                       // of the next frame, from the start of the first
    std::optional<FrameCounter> counter_;  // none for a live stream
};

}  // namespace

std::unique_ptr<Demuxer> OpenFrames(ByteInput& input, std::int64_t start, std::optional<std::int64_t> end) {
    auto demuxer = std::make_unique<FrameDemuxer>(input, start, end);
    return demuxer->Open() ? std::move(demuxer) : nullptr;
}

}  // namespace sound
