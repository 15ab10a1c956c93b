// A file decoded into float samples for reading, not for playing. It is freed with its owner.
#pragma once

#include "platform/sound/sound.h"

class DecodingStream {
public:
    // Holds 0 when the file is refused.
    explicit DecodingStream(const wchar_t* path)
        : handle_(BASS_StreamCreateFile(path, BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT)) {}
    DecodingStream(const DecodingStream&) = delete;
    DecodingStream& operator=(const DecodingStream&) = delete;
    ~DecodingStream() { BASS_StreamFree(handle_); }

    SoundHandle Get() const { return handle_; }

private:
    SoundHandle handle_;
};
