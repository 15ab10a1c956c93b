#pragma once

#include <vector>

#include "platform/sound/format.h"
#include "platform/sound/sources/ffmpeg.h"

namespace sound {

// The format in which a source that starts with `frame` is delivered: its own, within the layer's limits.
// All zero when it cannot be played.
Format ChooseFormat(const AVFrame& frame, AVCodecID codec);

// Turns decoded frames, whose format may change at any time, into interleaved floats of one format.
class Converter {
public:
    explicit Converter(Format format) : format_(format) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { av_channel_layout_uninit(&layout_); }

    // Both add to `samples`. A frame that cannot be converted adds nothing.
    void Convert(const AVFrame& frame, std::vector<float>& samples);
    void Drain(std::vector<float>& samples);
    // Forgets what the resampler holds.
    void Reset() { resampler_.reset(); }

private:
    av::Resampler MakeResampler(const AVFrame& frame) const;
    void Resample(const AVFrame* frame, std::vector<float>& samples);

    Format format_;
    av::Resampler resampler_;
    // What the resampler takes.
    AVChannelLayout layout_{};
    int rate_ = 0;
    int sample_format_ = AV_SAMPLE_FMT_NONE;
};

}  // namespace sound
