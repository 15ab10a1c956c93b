/*
 * Tells whether the linked FFmpeg can do the work of a BASS add-on, given the add-on's file name.
 * The name is looked up in a constant table, and the matching row's probe runs anew on each query.
 * A name outside the table gives false.
 */
#include <algorithm>
#include <cwchar>

#include "platform/sound/sources/ffmpeg.h"
#include "platform/sound/sources/open.h"

namespace sound {
namespace {

// With no codecs the fold over && is true, so Reads("hls") asks for the demuxer alone.
template <typename... Ids>
bool Reads(const char* container, Ids... codecs) {
    return av_find_input_format(container) && (avcodec_find_decoder(codecs) && ...);
}

// Sets up a real conversion, 5.1 at 48000 Hz to stereo at 44100 Hz, so that rate change and
// downmix are tried together.
bool ResamplesAndDownmixes() {
    AVChannelLayout surround{}, stereo{};
    av_channel_layout_default(&surround, 6);
    av_channel_layout_default(&stereo, 2);
    SwrContext* context = nullptr;
    swr_alloc_set_opts2(&context, &stereo, AV_SAMPLE_FMT_FLT, 44100, &surround, AV_SAMPLE_FMT_FLT, 48000, 0, nullptr);
    const av::Resampler resampler(context);
    return resampler && swr_init(context) >= 0;
}

struct Family {
    const wchar_t* file_name;
    bool (*is_read)();
};

// Audio CDs are not among them: nothing here reads a drive.
constexpr Family kFamilies[] = {
    {L"bassflac.dll", [] { return Reads("flac", AV_CODEC_ID_FLAC); }},
    {L"bassopus.dll", [] { return Reads("ogg", AV_CODEC_ID_OPUS); }},
    {L"basswma.dll", [] { return Reads("asf", AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAPRO, AV_CODEC_ID_WMALOSSLESS); }},
    {L"basswv.dll", [] { return Reads("wv", AV_CODEC_ID_WAVPACK); }},
    {L"bassape.dll", [] { return Reads("ape", AV_CODEC_ID_APE); }},
    {L"bassalac.dll", [] { return Reads("mp4", AV_CODEC_ID_ALAC); }},
    {L"bassmidi.dll", [] { return true; }},  // the synthesiser is part of the layer
    {L"bassdsd.dll", [] { return Reads("dsf", AV_CODEC_ID_DSD_LSBF_PLANAR) && Reads("iff", AV_CODEC_ID_DSD_MSBF); }},
    {L"basshls.dll", [] { return Reads("hls") && Reads("mpegts", AV_CODEC_ID_AAC); }},
    {L"bassmix.dll", ResamplesAndDownmixes},
    {L"bass_aac.dll", [] { return Reads("mp4", AV_CODEC_ID_AAC); }},
};

}  // namespace

bool ReadsPluginFamily(std::wstring_view fileName) {
    // _wcsicmp needs a terminated string, which a view does not promise. It ignores case, so
    // BASSFLAC.DLL matches too.
    const std::wstring name(fileName);
    return std::ranges::any_of(kFamilies, [&name](const Family& family) {
        return _wcsicmp(name.c_str(), family.file_name) == 0 && family.is_read();
    });
}

}  // namespace sound
