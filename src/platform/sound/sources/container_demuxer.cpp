#include "platform/sound/sources/container_demuxer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/sound/sources/container_tags.h"

namespace sound {
namespace {

// Lets FFmpeg read a ByteInput.
class InputAdapter {
public:
    explicit InputAdapter(ByteInput& input) : input_(input) {
        constexpr int kBufferBytes = 32 * 1024;
        auto* buffer = static_cast<unsigned char*>(av::Allocated(av_malloc(kBufferBytes)));
        io_ = av::Allocated(avio_alloc_context(buffer, kBufferBytes, 0, this, Read, nullptr, Seek));
        // FFmpeg looks at the end of what it takes for seekable, and that wait would hold up the start.
        if (input.Cost() == Access::kSequential) io_->seekable = 0;
    }
    InputAdapter(const InputAdapter&) = delete;
    InputAdapter& operator=(const InputAdapter&) = delete;
    ~InputAdapter() {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    AVIOContext* Io() const { return io_; }
    // Whether a read has given nothing before the end of the input, as a network share does when it drops.
    bool HasFailed() const { return failed_; }

private:
    static int Read(void* opaque, std::uint8_t* bytes, int count) noexcept {
        auto& self = *static_cast<InputAdapter*>(opaque);
        try {
            const std::size_t read = self.input_.ReadAt(self.offset_, std::span(reinterpret_cast<char*>(bytes), count));
            if (read == 0 && self.offset_ < self.input_.Size().value_or(0)) self.failed_ = true;
            self.offset_ += read;
            return read > 0 ? static_cast<int>(read) : AVERROR_EOF;
        } catch (const std::bad_alloc&) {
            return AVERROR(ENOMEM);
        }
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) noexcept {
        auto& self = *static_cast<InputAdapter*>(opaque);
        if (whence == AVSEEK_SIZE) return self.input_.Size().value_or(AVERROR(ENOSYS));
        if (whence != SEEK_SET || offset < 0 || !self.input_.Size()) return AVERROR(ENOSYS);
        return self.offset_ = offset;
    }

    ByteInput& input_;
    std::int64_t offset_ = 0;
    bool failed_ = false;
    AVIOContext* io_;
};

bool IsFormat(const AVFormatContext& context, std::string_view name) { return context.iformat->name == name; }

bool HasVariableBitrate(AVCodecID codec) {
    constexpr AVCodecID kVariable[] = {AV_CODEC_ID_VORBIS,     AV_CODEC_ID_OPUS, AV_CODEC_ID_FLAC,
                                       AV_CODEC_ID_ALAC,       AV_CODEC_ID_APE,  AV_CODEC_ID_WAVPACK,
                                       AV_CODEC_ID_WMALOSSLESS};
    return std::ranges::count(kVariable, codec) > 0;
}

// The best track that we can decode, or else any: the decoder then reports its codec as missing.
AVStream* ChooseTrack(AVFormatContext& context) {
    const AVCodec* decoder = nullptr;
    const int best = av_find_best_stream(&context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (best >= 0) return context.streams[best];
    for (AVStream* stream : std::span(context.streams, context.nb_streams)) {
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return stream;
    }
    return nullptr;
}

class ContainerDemuxer;
// Without the count of CountWhenUntimed.
std::unique_ptr<ContainerDemuxer> OpenUntimed(ByteInput& input, const AVInputFormat& format);

class ContainerDemuxer final : public Demuxer {
    using Clock = std::chrono::steady_clock;

public:
    ContainerDemuxer(std::unique_ptr<InputAdapter> adapter, av::Input context, AVStream& track)
        : adapter_(std::move(adapter)),
          context_(std::move(context)),
          track_(track),
          start_(track.start_time == AV_NOPTS_VALUE ? 0 : track.start_time),
          duration_(FindDuration()) {
        for (AVStream* stream : std::span(context_->streams, context_->nb_streams)) {
            stream->discard = stream == &track ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        }
        bitrate_ = FindBitrate();
    }

    SourceInfo Describe() const override {
        return {{}, bitrate_, HasVariableBitrate(Codec().codec_id), ReadContainerTags(*context_, track_)};
    }
    const AVCodecParameters& Codec() const override { return *track_.codecpar; }
    std::optional<Ticks> Duration() const override {
        if (duration_) return duration_;
        if (const Ticks counted = counted_.load(std::memory_order_relaxed); counted > 0) return counted;
        return {};
    }

    // A local file whose header leaves its length open is read through once, as fast as the disk allows, while it
    // plays. `input` and `format` are those that this demuxer was opened with.
    void CountWhenUntimed(ByteInput& input, const AVInputFormat& format) {
        if (duration_ || !adapter_ || input.Cost() != Access::kLocal || !input.Size()) return;
        counted_input_ = &input;
        counted_format_ = &format;
        StartCount();
    }

    bool HasFailedRead() const { return adapter_ && adapter_->HasFailed(); }

    bool Read(AVPacket& packet) override {
        // Most formats find their way again after damage, but some report it for ever.
        constexpr int kMaxFailures = 100;
        for (int failures = 0; failures < kMaxFailures;) {
            av_packet_unref(&packet);
            const int result = av_read_frame(context_.get(), &packet);
            if (result == AVERROR_EOF || result == AVERROR_EXIT) break;
            if (result < 0) {
                if (result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN)) break;
                ++failures;
            } else if (packet.stream_index == track_.index && packet.size > 0) {
                if (packet.pts == AV_NOPTS_VALUE) packet.pts = packet.dts;
                if (packet.pts != AV_NOPTS_VALUE) packet.pts = av_sat_sub64(packet.pts, start_);
                packet.dts = packet.pts;
                packet.flags &= ~AV_PKT_FLAG_CORRUPT;
                av_packet_rescale_ts(&packet, track_.time_base, kTickBase);
                RetryCountWhenDue();
                return true;
            }
        }
        return false;
    }

    bool Seek(Ticks time) override {
        if (adapter_) adapter_->Io()->seekable = AVIO_SEEKABLE_NORMAL;
        const std::int64_t stamp = av_sat_add64(start_, av_rescale_q(time, kTickBase, track_.time_base));
        return av_seek_frame(context_.get(), track_.index, stamp, AVSEEK_FLAG_BACKWARD) >= 0 ||
               (time <= 0 && av_seek_frame(context_.get(), track_.index, start_, AVSEEK_FLAG_ANY) >= 0);
    }

private:
    std::optional<Ticks> FindDuration() const {
        Ticks duration = 0;
        if (track_.duration > 0) {
            // In Ogg it takes in the samples that prime the decoder.
            const int priming = IsFormat(*context_, "ogg") ? Codec().initial_padding : 0;
            duration = av_rescale_q(track_.duration - priming, track_.time_base, kTickBase);
        } else if (context_->duration > 0) {
            duration = av_rescale_q(context_->duration, {1, AV_TIME_BASE}, kTickBase);
        }
        const bool live = adapter_ && avio_size(adapter_->Io()) < 0;
        if (live || duration <= 0) return {};
        return duration;
    }

    // The file's own average where it holds nothing else, since what a variable codec names is only its aim.
    float FindBitrate() const {
        const float named = static_cast<float>(Codec().bit_rate) / 1000;
        if (!adapter_ || !duration_) return named;
        if (IsFormat(*context_, "libopenmpt")) return 0;
        if (named > 0 && !HasVariableBitrate(Codec().codec_id)) return named;
        std::int64_t bytes = avio_size(adapter_->Io());
        for (const AVStream* stream : std::span(context_->streams, context_->nb_streams)) {
            const bool picture = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
            if (stream != &track_ && !picture) return named;
            bytes -= stream->attached_pic.size;
        }
        return static_cast<float>(std::max<std::int64_t>(bytes, 0) / 125.0 * kTicksPerSecond / *duration_);
    }

    void StartCount() {
        counter_ = std::jthread([this](std::stop_token stop) { Count(stop); });
    }

    // A count that a failed read cut short says nothing of the length. It is tried again while the file is read on,
    // and less often each time, so that a part that cannot be read is not read for ever.
    void RetryCountWhenDue() noexcept {
        if (!count_failed_.load(std::memory_order_acquire) || Clock::now() < retry_at_) return;
        count_failed_.store(false, std::memory_order_relaxed);
        try {
            StartCount();
        } catch (const std::system_error&) {
            count_failed_.store(true, std::memory_order_relaxed);
        }
    }

    void Count(const std::stop_token& stop) noexcept try {
        const auto reader = OpenUntimed(*counted_input_, *counted_format_);
        av::Packet packet(av::Allocated(av_packet_alloc()));
        Ticks end = 0;
        while (reader && !stop.stop_requested() && reader->Read(*packet)) {
            const Ticks start = packet->pts == AV_NOPTS_VALUE ? end : packet->pts;
            end = std::max(end, av_sat_add64(start, std::max<Ticks>(packet->duration, 0)));
        }
        if (stop.stop_requested()) return;
        // The file opened once, so a reader that does not open has met a failed read too.
        if (reader && !reader->HasFailedRead()) return counted_.store(end, std::memory_order_relaxed);
        retry_at_ = Clock::now() + RetryAfter(++failed_counts_);
        count_failed_.store(true, std::memory_order_release);
    } catch (const std::bad_alloc&) {
        // The length stays unknown, as the header left it.
    }

    std::unique_ptr<InputAdapter> adapter_;  // null for HLS
    av::Input context_;
    AVStream& track_;
    std::int64_t start_;  // in the track's time base
    std::optional<Ticks> duration_;
    float bitrate_ = 0;

    // The count's: what it reads, and when a count that failed is tried again.
    ByteInput* counted_input_ = nullptr;
    const AVInputFormat* counted_format_ = nullptr;
    int failed_counts_ = 0;
    Clock::time_point retry_at_;
    std::atomic<bool> count_failed_ = false;  // hands retry_at_ to the reading thread
    std::atomic<Ticks> counted_ = 0;          // the end of the last packet, once the count has reached the file's end
    std::jthread counter_;                    // last, so that it has stopped before anything that it reads goes
};

std::unique_ptr<ContainerDemuxer> Open(std::unique_ptr<InputAdapter> adapter, av::Input context, const char* url,
                                       const AVInputFormat* format, av::Options& options) {
    context->fps_probe_size = 0;
    AVFormatContext* opened = context.release();
    if (avformat_open_input(&opened, url, format, options.Address()) < 0) return nullptr;
    context.reset(opened);

    // Decoding pictures, or waiting for them, would only hold up the start.
    bool hasSound = false;
    for (AVStream* stream : std::span(context->streams, context->nb_streams)) {
        const bool sound = stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        hasSound |= sound;
        if (!sound && stream->codecpar->codec_id != AV_CODEC_ID_NONE) stream->discard = AVDISCARD_ALL;
    }
    if (hasSound) context->max_analyze_duration = AV_TIME_BASE / 2;
    avformat_find_stream_info(context.get(), nullptr);

    AVStream* track = ChooseTrack(*context);
    if (!track) {
        context.reset();
        return nullptr;
    }
    return std::make_unique<ContainerDemuxer>(std::move(adapter), std::move(context), *track);
}

std::unique_ptr<ContainerDemuxer> OpenUntimed(ByteInput& input, const AVInputFormat& format) {
    auto adapter = std::make_unique<InputAdapter>(input);
    av::Input context(av::Allocated(avformat_alloc_context()));
    context->pb = adapter->Io();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    av::Options options;
    options.Set("protocol_whitelist", "none");
    // Following an MP4 edit list in full builds the index twice. That takes a second for a long book, in which it only
    // takes some hundredths of a second off the length.
    constexpr std::int64_t kLongBookBytes = 64 * 1024 * 1024;
    if (input.Size() > kLongBookBytes) options.Set("advanced_editlist", "0");
    return Open(std::move(adapter), std::move(context), "", &format, options);
}

}  // namespace

std::unique_ptr<Demuxer> OpenContainer(ByteInput& input, const AVInputFormat& format) {
    auto demuxer = OpenUntimed(input, format);
    if (demuxer) demuxer->CountWhenUntimed(input, format);
    return demuxer;
}

std::unique_ptr<Demuxer> OpenHlsPlaylist(av::Input context, const std::string& url) {
    av::Options options;
    // The callbacks keep to the network, so the names of the segments need not be judged; stations use any.
    options.Set("extension_picky", "0");
    // Asking for the next segment ahead would hold up the one in hand.
    options.Set("http_multiple", "0");
    // A live playlist that has stood still for about ten segments' time has ended.
    options.Set("m3u8_hold_counters", "20");
    return Open(nullptr, std::move(context), url.c_str(), av_find_input_format("hls"), options);
}

}  // namespace sound
