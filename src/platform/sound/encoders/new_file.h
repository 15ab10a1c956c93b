#pragma once

#include <filesystem>

#include "platform/sound/sources/ffmpeg.h"

namespace sound {

// A file that did not exist before, for a muxer to write to.
class NewFile {
public:
    explicit NewFile(const std::filesystem::path& path);
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Null when the name is taken or the file cannot be made.
    AVIOContext* Io() const { return io_; }

private:
    static int Write(void* file, std::uint8_t* bytes, int count);
    static std::int64_t Seek(void* file, std::int64_t offset, int origin);

    const int descriptor_;
    AVIOContext* io_ = nullptr;
};

}  // namespace sound
