/*
 * Gives a ByteInput over a disk file, either an existing one opened for reading or a temporary one
 * that Append fills. Reads and writes name their own offset, so they do not depend on the handle's
 * file position. size_ is taken once on opening and then changes only with Append, so Size does
 * not follow what others write.
 */
#include "platform/sound/sources/disk_file.h"

namespace sound {
namespace {

// The form of a path that is not held to 260 characters.
std::wstring ExtendedPath(const std::wstring& path) {
    if (path.starts_with(LR"(\\?\)")) return path;
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    // The first call counts the terminating null and the second does not, so this cuts it off.
    full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    if (full.size() < MAX_PATH) return path;
    // Keeping one backslash turns \\server\share into \\?\UNC\server\share.
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED place{};
    // An offset of 5 GiB splits into OffsetHigh 1 and Offset 1073741824.
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

}  // namespace

std::unique_ptr<DiskFile> DiskFile::Open(const std::filesystem::path& path) {
    auto handle = win::OwnIfValid(CreateFileW(ExtendedPath(path.native()).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    // A pipe or a port could keep a read waiting for ever.
    if (!handle || GetFileType(handle.get()) != FILE_TYPE_DISK || !GetFileSizeEx(handle.get(), &size)) return nullptr;
    auto file = std::make_unique<DiskFile>(std::move(handle));
    file->size_ = size.QuadPart;
    return file;
}

std::unique_ptr<DiskFile> DiskFile::CreateTemporary() {
    wchar_t folder[MAX_PATH + 1], path[MAX_PATH];
    if (!GetTempPathW(std::size(folder), folder) || !GetTempFileNameW(folder, L"snd", 0, path)) return nullptr;
    // GetTempFileNameW has already created an empty file under this name, so CREATE_ALWAYS
    // replaces it. If that fails, no handle is there to delete it on close, and DeleteFileW has
    // to.
    auto handle = win::OwnIfValid(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (handle) return std::make_unique<DiskFile>(std::move(handle));
    DeleteFileW(path);
    return nullptr;
}

std::size_t DiskFile::ReadAt(std::int64_t offset, std::span<char> bytes) {
    OVERLAPPED place = At(offset);
    DWORD read = 0;
    return ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, &place) ? read : 0;
}

bool DiskFile::Append(std::string_view bytes) {
    OVERLAPPED place = At(size_);
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &place)) return false;
    // A short write counts too, so the next Append follows on from the bytes that did get written.
    size_ += written;
    return written == bytes.size();
}

}  // namespace sound
