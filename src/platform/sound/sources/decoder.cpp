/*
 * Pulls packets from the demuxer through the codec and the converter into one block of floats,
 * from which Read copies. Open must succeed before Read or Seek, since the first decoded frame
 * fixes the output format and the origin of time. DecodeBlock drives the loop: it asks the codec
 * for a frame, calls Feed when the codec wants input, and drains the converter at the end. Seek
 * restarts that loop earlier than asked and lets SkipTo drop the surplus.
 */
#include "platform/sound/sources/decoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sound/sound.h"

namespace sound {
namespace {

// So many bad packets before the first good one mean that this is not the sound it claims to be.
constexpr int kMaxFailuresAtStart = 200;

// Damage that still decodes comes out far louder than any recording. Samples that were stored as they are may be
// that loud on purpose, and are only kept within bounds.
void Tame(std::vector<float>& samples, bool lossy) {
    constexpr float kLoudest = 4;
    const auto isSane = [](float sample) { return std::abs(sample) <= kLoudest; };
    if (std::ranges::all_of(samples, isSane)) return;
    const auto isNumber = [](float sample) { return std::abs(sample) <= 65536; };
    // NaN fails both comparisons, so it silences the block even for a lossless codec. A sample of
    // 10 silences a lossy block but is merely cut to 4 in a lossless one.
    if (lossy || !std::ranges::all_of(samples, isNumber)) std::ranges::fill(samples, 0.0f);
    for (float& sample : samples) sample = std::clamp(sample, -kLoudest, kLoudest);
}

}  // namespace

int Decoder::Open() {
    if (!media_.demuxer) return BASS_ERROR_FILEFORM;
    if (!avcodec_find_decoder(media_.demuxer->Codec().codec_id)) return BASS_ERROR_CODEC;
    if (!OpenCodec() || !DecodeBlock()) return converter_ ? BASS_ERROR_FORMAT : BASS_ERROR_FILEFORM;
    // Drops what lies before time 0: a first block of 1024 frames that starts at -960 leaves 64 to
    // deliver.
    SkipTo(0);
    const Format format = info_.format;
    info_ = Describe();
    info_.format = format;
    tags_ = info_.tags;
    new_tags_.reset();
    return BASS_OK;
}

SourceInfo Decoder::Describe() const {
    SourceInfo info = media_.demuxer->Describe();
    for (const auto& [kind, bytes] : media_.tags) info.tags[kind] = bytes;
    return info;
}

bool Decoder::OpenCodec() {
    const AVCodecParameters& parameters = media_.demuxer->Codec();
    const AVCodec* decoder = avcodec_find_decoder(parameters.codec_id);
    if (!decoder) return false;
    av::Codec codec(av::Allocated(avcodec_alloc_context3(decoder)));
    if (avcodec_parameters_to_context(codec.get(), &parameters) < 0) return false;
    codec->pkt_timebase = kTickBase;
    lossy_ = !(avcodec_descriptor_get(parameters.codec_id)->props & AV_CODEC_PROP_LOSSLESS);
    // Lossless frames carry checksums that can be trusted; those of many MP3 encoders cannot.
    if (!lossy_) codec->err_recognition = AV_EF_CRCCHECK | AV_EF_EXPLODE;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return false;
    // Only a codec that opened replaces the old one. After a failure section_ still differs, so
    // the next packet of the new section tries again.
    codec_ = std::move(codec);
    section_ = media_.demuxer->Section();
    return true;
}

std::optional<std::int64_t> Decoder::Length() const {
    const auto duration = media_.demuxer->Duration();
    if (!duration) return {};
    return ToFrames(*duration);
}

void Decoder::Feed() {
    if (!media_.demuxer->Read(*packet_)) {
        // A null packet starts draining: the codec gives out what it holds and then reports
        // AVERROR_EOF, which ends DecodeBlock's loop.
        avcodec_send_packet(codec_.get(), nullptr);
        return;
    }
    if (packet_->pos >= 0) input_offset_ = packet_->pos;
    if (media_.demuxer->Section() != section_) {
        if (!OpenCodec()) return;
        if (Tags tags = Describe().tags; tags != tags_) new_tags_ = tags_ = std::move(tags);
    } else if (packet_->flags & AV_PKT_FLAG_CORRUPT) {
        avcodec_flush_buffers(codec_.get());
    }
    if (avcodec_send_packet(codec_.get(), packet_.get()) >= 0) return;
    ++failures_;
    if (!converter_) return;
    // Silence in its place keeps what follows at its time.
    const Ticks duration = std::clamp<Ticks>(packet_->duration, 0, kTicksPerSecond);
    // The clamp stops a wrong duration from asking for a huge block. Half a second at 48000 in
    // stereo gives 48000 floats; a duration of 0 leaves the block empty and the loop goes on.
    block_.assign(ToFrames(duration) * info_.format.channels, 0.0f);
    if (packet_->pts != AV_NOPTS_VALUE) block_start_ = ToFrames(av_sat_sub64(packet_->pts, origin_));
}

void Decoder::TakeFrame() {
    const bool timed = frame_->pts != AV_NOPTS_VALUE;
    if (!converter_) {
        info_.format = ChooseFormat(*frame_, codec_->codec_id);
        converter_.emplace(info_.format);
        ended_ = info_.format.rate == 0;
        if (ended_) return;
        // Only a positive first time moves the origin; a negative one stays before frame 0 for
        // Open to skip.
        if (timed && frame_->pts > 0) origin_ = frame_->pts;
    }
    failures_ = 0;
    converter_->Convert(*frame_, block_);
    Tame(block_, lossy_);
    if (timed) block_start_ = ToFrames(av_sat_sub64(frame_->pts, origin_));
}

bool Decoder::DecodeBlock() {
    // Frames without a time continue where the last block ended. The check also keeps BlockFrames
    // from dividing by zero channels before the format is known.
    if (!block_.empty()) block_start_ = av_sat_add64(block_start_, BlockFrames());
    block_.clear();
    delivered_ = 0;
    while (block_.empty() && !ended_) {
        const int result = avcodec_receive_frame(codec_.get(), frame_.get());
        if (result >= 0) {
            TakeFrame();
        } else if (result == AVERROR(EAGAIN)) {
            Feed();
        } else if (result == AVERROR_EOF) {
            if (converter_) converter_->Drain(block_);
            Tame(block_, lossy_);
            ended_ = true;
        } else {
            ++failures_;
        }
        if (!converter_ && failures_ > kMaxFailuresAtStart) ended_ = true;
    }
    return !block_.empty();
}

ReadResult Decoder::Read(float* samples, std::size_t frames) {
    if (delivered_ == BlockFrames() && !DecodeBlock()) return {0, ReadState::kEnded, {}};
    const std::size_t count = std::min<std::size_t>(frames, BlockFrames() - delivered_);
    std::copy_n(block_.begin() + delivered_ * info_.format.channels, count * info_.format.channels, samples);
    delivered_ += count;
    return {count, ReadState::kMore, std::exchange(new_tags_, {})};
}

void Decoder::SkipTo(std::int64_t frame) {
    // True while the block ends at or before `frame`. A block of 100 frames at 400 is passed over
    // for 500, but for 450 it stays, with delivered_ at 50.
    while (block_start_ <= frame - BlockFrames()) {
        if (!DecodeBlock()) return;
    }
    delivered_ = std::max<std::int64_t>(frame - block_start_, 0);
}

bool Decoder::Seek(std::int64_t frame) {
    // A codec needs a run-up before its output is right, and a demuxer that overshoots needs a longer one.
    constexpr Ticks kRunUps[] = {kTicksPerSecond / 5 * 2, Ticks{3} * kTicksPerSecond, Ticks{20} * kTicksPerSecond};
    const auto length = Length();
    if (!length) return false;
    const Ticks target = av_sat_add64(origin_, av_rescale(frame, kTicksPerSecond, info_.format.rate));
    for (const Ticks runUp : kRunUps) {
        if (frame < *length && !media_.demuxer->Seek(target - runUp)) return false;
        avcodec_flush_buffers(codec_.get());
        converter_->Reset();
        block_.clear();
        // An estimate, which stands until a frame brings its own time.
        block_start_ = std::max<std::int64_t>(frame - ToFrames(runUp), 0);
        ended_ = frame >= *length;
        const bool before = DecodeBlock() && block_start_ <= frame;
        // A longer run-up is tried only when no block came or it starts too late, and the last one
        // did not already reach back to time 0.
        if (before || frame >= *length || target <= runUp) break;
    }
    SkipTo(frame);
    return true;
}

}  // namespace sound
