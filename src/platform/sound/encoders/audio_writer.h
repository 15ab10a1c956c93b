#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "platform/sound/encoders/new_file.h"
#include "platform/sound/format.h"

extern "C" {
#include <libavutil/audio_fifo.h>
}

namespace sound {

struct Encoding {
    const char* muxer;
    const char* codec;
    AVSampleFormat samples;
    int max_channels;
    int max_rate;
};

inline constexpr Encoding kWav{"wav", "pcm_s16le", AV_SAMPLE_FMT_S16, kMaxChannels, INT_MAX};
inline constexpr Encoding kMp3{"mp3", "libmp3lame", AV_SAMPLE_FMT_FLTP, 2, 48000};
inline constexpr Encoding kVorbis{"ogg", "libvorbis", AV_SAMPLE_FMT_FLTP, kMaxChannels, 48000};
inline constexpr Encoding kFlac{"flac", "flac", AV_SAMPLE_FMT_S16, kMaxChannels, 384000};

// Encodes samples into a new file. Where the encoding cannot take their rate, their channels or the bitrate, it gets
// the nearest that it can. Until Finish the header leaves the length open, so a file that is cut off still plays.
class AudioWriter {
public:
    // BASS_OK, or the BASS_ERROR_* that says why no file was made. `kbps` is 0 for the lossless encodings.
    int Open(const std::filesystem::path& path, const Encoding& encoding, int kbps, Format format);
    // Hands what has been encoded to the system. False when that fails, as on a full disk.
    bool Write(std::span<const float> samples);
    // Completes the file as far as it can be, and closes it.
    void Finish();

private:
    template <auto Free>
    struct Freer {
        void operator()(auto* resource) const { Free(resource); }
    };

    bool OpenConverter(Format format);
    bool OpenMuxer(const Encoding& encoding);
    av::Frame NewFrame(int frames) const;
    bool Convert(const float* samples, int frames);
    bool EncodeQueued(bool all);
    bool Encode(const AVFrame* frame);

    int channels_ = 0;
    av::Codec codec_;
    av::Resampler converter_;
    std::unique_ptr<AVAudioFifo, Freer<av_audio_fifo_free>> queue_;
    std::int64_t encoded_frames_ = 0;
    std::optional<NewFile> file_;
    std::unique_ptr<AVFormatContext, Freer<avformat_free_context>> muxer_;
};

}  // namespace sound
