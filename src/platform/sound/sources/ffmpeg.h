// FFmpeg's headers, and owning types for what it hands out.
#pragma once

#include <memory>
#include <new>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace sound::av {

// Ties FFmpeg's allocations to C++ lifetimes. Freer turns a free function that takes the address
// of a pointer into a unique_ptr deleter, Allocated turns a failed allocation into std::bad_alloc,
// and Options owns a dictionary that FFmpeg calls may change through Address.
template <auto Free>
struct Freer {
    template <typename T>
    void operator()(T* resource) const {
        // The free function nulls only this local copy; unique_ptr does not call the deleter for
        // null.
        Free(&resource);
    }
};

using Codec = std::unique_ptr<AVCodecContext, Freer<avcodec_free_context>>;
using CodecParameters = std::unique_ptr<AVCodecParameters, Freer<avcodec_parameters_free>>;
using Connection = std::unique_ptr<AVIOContext, Freer<avio_closep>>;
using Frame = std::unique_ptr<AVFrame, Freer<av_frame_free>>;
using Input = std::unique_ptr<AVFormatContext, Freer<avformat_close_input>>;
using Packet = std::unique_ptr<AVPacket, Freer<av_packet_free>>;
using Resampler = std::unique_ptr<SwrContext, Freer<swr_free>>;

// For the results of FFmpeg's allocators.
template <typename T>
T* Allocated(T* memory) {
    if (!memory) throw std::bad_alloc();
    return memory;
}

class Options {
public:
    Options() = default;
    // A copy would free the same dictionary twice.
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { av_dict_free(&entries_); }

    void Set(const char* name, const char* value) { av_dict_set(&entries_, name, value, 0); }
    // FFmpeg's open functions may replace the dictionary with one of the options they did not use;
    // the destructor frees whatever is left here.
    AVDictionary** Address() { return &entries_; }

private:
    AVDictionary* entries_ = nullptr;
};

}  // namespace sound::av
