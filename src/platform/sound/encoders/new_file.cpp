/*
 * Gives FFmpeg a buffered output that ends in a newly created file, whose descriptor is closed
 * with the object.
 */
#include "platform/sound/encoders/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sound {
namespace {

constexpr int kBufferBytes = 64 * 1024;

// O_EXCL makes this fail where the path already exists, so no file is overwritten.
int CreateExclusively(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wopen(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT, S_IREAD | S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
#endif
}

}  // namespace

NewFile::NewFile(const std::filesystem::path& path) : descriptor_(CreateExclusively(path)) {
    if (descriptor_ < 0) return;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
    if (buffer) io_ = avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, Write, Seek);
    // With no context to hold it, the buffer has to be freed here.
    if (!io_) av_free(buffer);
}

NewFile::~NewFile() {
    // FFmpeg may have replaced the buffer, so it is taken from the context.
    if (io_) av_free(io_->buffer);
    avio_context_free(&io_);
    if (descriptor_ >= 0) close(descriptor_);
}

int NewFile::Write(void* file, std::uint8_t* bytes, int count) {
    // The system may take only part of the bytes, so the rest is offered again.
    for (int done = 0; done < count;) {
        const auto written = write(static_cast<NewFile*>(file)->descriptor_, bytes + done, count - done);
        if (written <= 0) return AVERROR(EIO);
        done += static_cast<int>(written);
    }
    return count;
}

std::int64_t NewFile::Seek(void* file, std::int64_t offset, int origin) {
    if (origin & AVSEEK_SIZE) return AVERROR(ENOSYS);
    // AVSEEK_FORCE is FFmpeg's own flag, which the system would not know as an origin.
    return lseek64(static_cast<NewFile*>(file)->descriptor_, offset, origin & ~AVSEEK_FORCE);
}

}  // namespace sound
