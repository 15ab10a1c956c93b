/*
 * Starts encoders that write what a playable channel plays to a file, and stops them or sets their
 * notice. The four start functions differ in the encoding they name and in whether a bitrate is
 * read from the options; all go on to StartEncoder. There the encoder becomes a tap of the
 * channel, is started, and gets a handle only once it runs, so a failed start leaves nothing in
 * the table.
 */
#include <cwchar>
#include <string_view>

#include "platform/sound/api/streams.h"
#include "platform/sound/encoders/encoder.h"

using namespace sound;

namespace {

// The number that follows `prefix` and ends the options; -1 when they are anything else.
int BitrateIn(const wchar_t* options, std::wstring_view prefix) {
    constexpr long kHighest = 2000;
    if (!options || !std::wstring_view(options).starts_with(prefix)) return -1;
    // With the prefix "--bitrate ", the options "--bitrate 192" give 192. "--bitrate 192 -q" stops
    // at the space, so *end is not 0 and the result is -1; a bare prefix gives -1 too, since no
    // digits read as 0.
    wchar_t* end = nullptr;
    const long kbps = std::wcstol(options + prefix.size(), &end, 10);
    return *end == 0 && kbps > 0 && kbps <= kHighest ? static_cast<int>(kbps) : -1;
}

SoundHandle StartEncoder(SoundHandle handle, const wchar_t* path, const Encoding& encoding, int kbps) {
    const auto channel = FindChannel<PlayableChannel>(handle);
    // The -1 of BitrateIn is turned down here as BASS_ERROR_ILLPARAM, while 0 passes for the
    // encodings that take no bitrate. FindChannel has already left its own error.
    if (!channel || !Check(path && kbps >= 0, BASS_ERROR_ILLPARAM)) return 0;

    // The tap comes first: what is heard while the file is being made belongs in it.
    const auto encoder = std::make_shared<Encoder>(channel);
    if (!Check(channel->AddTap(encoder), BASS_ERROR_HANDLE)) return 0;
    const int error = encoder->Start(path, encoding, kbps);
    if (Check(error == BASS_OK, error)) return Handles<Encoder>().Add(NewHandle(), encoder);
    encoder->Stop();
    return 0;
}

}  // namespace

SoundHandle BASS_Encode_StartPCMFile(SoundHandle channel, std::uint32_t, const wchar_t* path) {
    return StartEncoder(channel, path, kWav, 0);
}

SoundHandle BASS_Encode_MP3_StartFile(SoundHandle channel, const wchar_t* options, std::uint32_t, const wchar_t* path) {
    return StartEncoder(channel, path, kMp3, BitrateIn(options, L"--preset cbr "));
}

SoundHandle BASS_Encode_OGG_StartFile(SoundHandle channel, const wchar_t* options, std::uint32_t, const wchar_t* path) {
    return StartEncoder(channel, path, kVorbis, BitrateIn(options, L"--bitrate "));
}

SoundHandle BASS_Encode_FLAC_StartFile(SoundHandle channel, const wchar_t*, std::uint32_t, const wchar_t* path) {
    return StartEncoder(channel, path, kFlac, 0);
}

bool BASS_Encode_Stop(SoundHandle encoder) {
    // Taking the handle out first means that of two calls only one gets the encoder to stop; the
    // other returns false.
    const auto found = Handles<Encoder>().Remove(encoder);
    if (found) found->Stop();
    return found != nullptr;
}

bool BASS_Encode_SetNotify(SoundHandle encoder, ENCODENOTIFYPROC* proc, void* user) {
    const auto found = Handles<Encoder>().Find(encoder);
    if (!found || !Check(proc != nullptr, BASS_ERROR_ILLPARAM)) return false;
    found->SetNotice(std::make_shared<Notice>([=] { proc(encoder, user); }));
    return true;
}
