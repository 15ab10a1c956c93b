#pragma once

#include <filesystem>
#include <memory>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/win/handles.h"

namespace sound {

class DiskFile final : public ByteInput {
public:
    // Both give null on failure.
    // Others may go on writing, renaming and deleting the file. The path may be of any length.
    static std::unique_ptr<DiskFile> Open(const std::filesystem::path& path);
    // An empty file for Append, which is gone once it is closed, however the program ends.
    static std::unique_ptr<DiskFile> CreateTemporary();

    explicit DiskFile(win::Handle file) : file_(std::move(file)) {}

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override;
    std::optional<std::int64_t> Size() const override { return size_; }
    // Only for the thread that also asks for the size.
    bool Append(std::string_view bytes);

private:
    win::Handle file_;
    std::int64_t size_ = 0;
};

}  // namespace sound
