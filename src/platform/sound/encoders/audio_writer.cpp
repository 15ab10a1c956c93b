/*
 * Encodes interleaved float samples into a new file with FFmpeg. Convert brings them to the
 * codec's sample format, rate and channels and queues them, EncodeQueued cuts the queue into
 * frames of the size the codec wants, and Encode passes the packets to the muxer, which writes
 * through the NewFile. Open sets up the codec first, because the later stages take their settings
 * from it. Write and Finish need an Open that returned BASS_OK, and nothing can be written after
 * Finish.
 */
#include "platform/sound/encoders/audio_writer.h"

#include <algorithm>

#include "platform/sound/output/speakers.h"
#include "platform/sound/sound.h"

namespace sound {
namespace {

// For the encodings that have no frame size of their own.
constexpr int kPlainFrameSize = 4096;

// FFmpeg numbers the speakers as WAVE does.
AVChannelLayout LayoutOf(int channels) {
    AVChannelLayout layout{};
    av_channel_layout_from_mask(&layout, StandardSpeakers(channels));
    return layout;
}

av::Codec TryCodec(const Encoding& encoding, Format format, double kbps) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoding.codec);
    if (!encoder || format.rate > encoding.max_rate) return nullptr;
    av::Codec codec(av::Allocated(avcodec_alloc_context3(encoder)));
    codec->sample_fmt = encoding.samples;
    codec->sample_rate = format.rate;
    // One tick per sample, so that encoded_frames_ can serve as the timestamp.
    codec->time_base = {1, format.rate};
    codec->ch_layout = LayoutOf(std::min(format.channels, encoding.max_channels));
    codec->bit_rate = static_cast<std::int64_t>(kbps * 1000);
    codec->log_level_offset = AV_LOG_TRACE;  // a refusal is an answer here, not an error
    return avcodec_open2(codec.get(), encoder, nullptr) == 0 ? std::move(codec) : nullptr;
}

// Which bitrates Vorbis takes depends on the rate and the channels, and it only tells by refusing.
av::Codec OpenCodec(const Encoding& encoding, Format format, int kbps) {
    // 22050 and 88200 go to 44100; 96000 goes to 48000.
    const int commonRate = format.rate % 11025 == 0 ? 44100 : 48000;
    // For 128 kbps this tries 128, 96, 192, 64 and so on, each at the sound's own rate first and
    // then at the common one. The converter later bridges whatever was chosen.
    for (const double factor : {1.0, 0.75, 1.5, 0.5, 2.0, 0.25, 4.0, 8.0}) {
        for (const int rate : {format.rate, commonRate}) {
            if (auto codec = TryCodec(encoding, {rate, format.channels}, kbps * factor)) return codec;
        }
    }
    return nullptr;
}

}  // namespace

int AudioWriter::Open(const std::filesystem::path& path, const Encoding& encoding, int kbps, Format format) {
    channels_ = format.channels;
    // The codec and the converter are settled before the file is made, so a refused format leaves
    // nothing on disk.
    codec_ = OpenCodec(encoding, format, kbps);
    if (!codec_ || !OpenConverter(format)) return BASS_ERROR_FORMAT;
    if (!file_.emplace(path).Io()) return BASS_ERROR_CREATE;
    if (OpenMuxer(encoding)) return BASS_OK;

    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return BASS_ERROR_CREATE;
}

bool AudioWriter::OpenConverter(Format format) {
    AVChannelLayout layout = LayoutOf(format.channels);
    SwrContext* converter = nullptr;
    if (swr_alloc_set_opts2(&converter, &codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate, &layout,
                            AV_SAMPLE_FMT_FLT, format.rate, 0, nullptr) < 0) {
        return false;
    }
    converter_.reset(converter);
    // Has to come before swr_init, which works out the mixing matrix.
    av_opt_set_double(converter, "rematrix_maxval", 1, 0);  // a downmix must not clip
    queue_.reset(av::Allocated(av_audio_fifo_alloc(codec_->sample_fmt, codec_->ch_layout.nb_channels, 1)));
    return swr_init(converter) >= 0;
}

bool AudioWriter::OpenMuxer(const Encoding& encoding) {
    AVFormatContext* muxer = nullptr;
    if (avformat_alloc_output_context2(&muxer, nullptr, encoding.muxer, nullptr) < 0) return false;
    muxer_.reset(muxer);
    muxer->pb = file_->Io();
    AVStream* stream = av::Allocated(avformat_new_stream(muxer, nullptr));
    stream->time_base = codec_->time_base;
    av::Options options;
    options.Set("rf64", "auto");  // the other muxers pass over it
    if (avcodec_parameters_from_context(stream->codecpar, codec_.get()) < 0) return false;
    if (avformat_write_header(muxer, options.Address()) < 0) return false;
    // Pushes the header out now, so that a disk that cannot take it makes Open fail and not the
    // first Write.
    avio_flush(muxer->pb);
    return muxer->pb->error == 0;
}

bool AudioWriter::Write(std::span<const float> samples) {
    if (!Convert(samples.data(), static_cast<int>(samples.size() / channels_)) || !EncodeQueued(false)) return false;
    avio_flush(muxer_->pb);
    return muxer_->pb->error == 0;
}

void AudioWriter::Finish() {
    // Drained in the order in which the sound travels: the resampler, the queue with its short
    // last frame, then the codec.
    if (Convert(nullptr, 0) && EncodeQueued(true)) Encode(nullptr);
    // Written even if the draining failed, to close off what did get encoded.
    av_write_trailer(muxer_.get());
    // The muxer goes before the file, as its pb belongs to the file.
    muxer_.reset();
    file_.reset();
}

av::Frame AudioWriter::NewFrame(int frames) const {
    av::Frame frame(av::Allocated(av_frame_alloc()));
    frame->format = codec_->sample_fmt;
    frame->ch_layout = codec_->ch_layout;
    frame->sample_rate = codec_->sample_rate;
    frame->nb_samples = frames;
    // The size of the buffer follows from the fields set above. Encoder::Run catches the exception
    // and ends the recording.
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    return frame;
}

// Null samples bring out what the resampler holds.
bool AudioWriter::Convert(const float* samples, int frames) {
    // An upper bound that counts what the resampler still holds, so fewer frames may be made. 0 is
    // no failure: there is nothing to bring out.
    const int room = swr_get_out_samples(converter_.get(), frames);
    if (room <= 0) return room == 0;
    const av::Frame converted = NewFrame(room);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
    const int made = swr_convert(converter_.get(), converted->data, room, samples ? &bytes : nullptr, frames);
    return made >= 0 && av_audio_fifo_write(queue_.get(), reinterpret_cast<void**>(converted->data), made) == made;
}

bool AudioWriter::EncodeQueued(bool all) {
    const int frameSize = codec_->frame_size > 0 ? codec_->frame_size : kPlainFrameSize;
    // With 3000 frames queued and a frame size of 1152, two frames are encoded. The remaining 696
    // wait for more sound, or go out as a short frame when `all` is set.
    while (av_audio_fifo_size(queue_.get()) >= (all ? 1 : frameSize)) {
        const av::Frame frame = NewFrame(std::min(frameSize, av_audio_fifo_size(queue_.get())));
        av_audio_fifo_read(queue_.get(), reinterpret_cast<void**>(frame->data), frame->nb_samples);
        frame->pts = encoded_frames_;
        encoded_frames_ += frame->nb_samples;
        if (!Encode(frame.get())) return false;
    }
    return true;
}

// A null frame brings out what the codec holds.
bool AudioWriter::Encode(const AVFrame* frame) {
    if (avcodec_send_frame(codec_.get(), frame) < 0) return false;
    const av::Packet packet(av::Allocated(av_packet_alloc()));
    int result = 0;
    // Taking packets until the codec has no more keeps it ready for the next frame.
    while ((result = avcodec_receive_packet(codec_.get(), packet.get())) == 0) {
        // Writing the header may have changed the stream's time base, so it is read from the
        // stream.
        av_packet_rescale_ts(packet.get(), codec_->time_base, muxer_->streams[0]->time_base);
        if (av_write_frame(muxer_.get(), packet.get()) < 0) return false;
    }
    // EAGAIN means that the codec wants more input, EOF that it is empty after the null frame.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

}  // namespace sound
