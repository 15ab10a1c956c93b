/*
 * Picks an output format from a frame, then brings frames of changing rate, layout and sample type
 * to one format through libswresample. Convert rebuilds the resampler when a frame differs from
 * the last one; Drain pushes out the held tail and drops the resampler. Both go through Resample,
 * which appends to the caller's buffer.
 */
#include "platform/sound/sources/converter.h"

#include <algorithm>

#include "platform/sound/output/speakers.h"

namespace sound {
namespace {

constexpr int kLowestRate = 1000;

bool IsDsd(AVCodecID codec) {
    return codec == AV_CODEC_ID_DST || (codec >= AV_CODEC_ID_DSD_LSBF && codec <= AV_CODEC_ID_DSD_MSBF_PLANAR);
}

// For channels whose places are not known: they are dealt out in turn, so that each is heard.
std::vector<double> DealChannels(int inputs, int outputs) {
    std::vector<double> matrix(inputs * outputs);
    const int perOutput = (inputs + outputs - 1) / outputs;
    // Each output has a row of `inputs` gains. With 5 inputs and 2 outputs perOutput is 3, and
    // input 3 lands in row 1, at index 1 * 5 + 3 = 8, with gain 1/3, so no row adds up to more
    // than 1.
    for (int input = 0; input < inputs; ++input) matrix[input % outputs * inputs + input] = 1.0 / perOutput;
    return matrix;
}

}  // namespace

Format ChooseFormat(const AVFrame& frame, AVCodecID codec) {
    // Above the range of hearing DSD holds nothing but its own noise.
    const int highestRate = IsDsd(codec) ? 96000 : 384000;
    Format format{frame.sample_rate, frame.ch_layout.nb_channels};
    while (format.rate > highestRate) format.rate /= 2;
    if (format.channels > kMaxChannels) format.channels = 2;
    return format.rate >= kLowestRate && format.channels > 0 ? format : Format{};
}

av::Resampler Converter::MakeResampler(const AVFrame& frame) const {
    constexpr int kMostInputs = 64;  // FFmpeg's limit
    const int inputs = frame.ch_layout.nb_channels;
    if (inputs < 1 || inputs > kMostInputs || frame.sample_rate < kLowestRate) return nullptr;
    AVChannelLayout from{}, to{};
    av_channel_layout_from_mask(&to, StandardSpeakers(format_.channels));
    const bool dealt = inputs > kMaxChannels;
    if (dealt) {
        from.nb_channels = inputs;
    } else {
        // One or two channels are mono or stereo, whichever speakers they name.
        const bool placed = inputs > 2 && frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE;
        av_channel_layout_from_mask(&from, placed ? frame.ch_layout.u.mask : StandardSpeakers(inputs));
    }

    SwrContext* context = nullptr;
    swr_alloc_set_opts2(&context, &to, AV_SAMPLE_FMT_FLT, format_.rate, &from,
                        static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    av::Resampler resampler(context);
    if (!context) return nullptr;
    // Limits the gains that FFmpeg works out for a downmix, which for float output may otherwise
    // add up to more than 1.
    av_opt_set_double(context, "rematrix_maxval", 1, 0);
    if (!dealt && swr_init(context) >= 0) return resampler;
    // Reached when channels are dealt out or the first swr_init failed. A matrix is accepted only
    // by a context that is not initialised, hence the close before it.
    swr_close(context);
    swr_set_matrix(context, DealChannels(inputs, format_.channels).data(), inputs);
    return swr_init(context) >= 0 ? std::move(resampler) : nullptr;
}

void Converter::Convert(const AVFrame& frame, std::vector<float>& samples) {
    if (!resampler_ || frame.sample_rate != rate_ || frame.format != sample_format_ ||
        av_channel_layout_compare(&frame.ch_layout, &layout_) != 0) {
        // The old resampler's tail belongs before this frame. If no new one can be made,
        // resampler_ stays null and the next frame tries again.
        Drain(samples);
        resampler_ = MakeResampler(frame);
        av_channel_layout_copy(&layout_, &frame.ch_layout);
        rate_ = frame.sample_rate;
        sample_format_ = frame.format;
    }
    Resample(&frame, samples);
}

void Converter::Drain(std::vector<float>& samples) {
    Resample(nullptr, samples);
    Reset();
}

void Converter::Resample(const AVFrame* frame, std::vector<float>& samples) {
    if (!resampler_) return;
    const int count = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(resampler_.get(), count);
    if (room <= 0) return;
    const std::size_t kept = samples.size();
    // `room` is an upper bound, so the buffer grows to it and is cut back to what was made, an
    // error counting as 0. The output pointer is taken after this resize, which may move the data.
    samples.resize(kept + static_cast<std::size_t>(room) * format_.channels);
    auto* output = reinterpret_cast<std::uint8_t*>(samples.data() + kept);
    auto** input = frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr;
    const int made = swr_convert(resampler_.get(), &output, room, input, count);
    samples.resize(kept + static_cast<std::size_t>(std::max(made, 0)) * format_.channels);
}

}  // namespace sound
