/*
 * Reads and writes whole files, decodes their text and lists folders. Writing goes to a temporary
 * file beside the target, which is renamed over it only after every write and a flush have
 * succeeded. Until then the temporary file is marked for deletion where Windows allows it, so the
 * order in Commit matters: flush, clear the mark, close, rename.
 */
#include "core/files.h"

#include "core/text.h"

namespace {

// Works only on a handle opened with DELETE access, and takes effect when the file is closed.
bool SetDeletedOnClose(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition = {deleted};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::wstring& path, std::uint32_t maxBytes) {
    const auto file =
        win::OwnIfValid(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    // `maxBytes` has 32 bits, so a size that passes this test is held by LowPart alone.
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > maxBytes) return std::nullopt;

    std::string bytes(size.LowPart, '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), size.LowPart, &read, nullptr)) return std::nullopt;
    // The file may have shrunk since its size was taken, as others may write to it meanwhile.
    bytes.resize(read);
    return bytes;
}

std::wstring AnsiToWide(std::string_view text) {
    const int length = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    // The buffer has one wide character per byte, which is enough; multibyte characters need
    // fewer, so the real count cuts it. Empty input gives 0 and stays empty.
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), length));
    return wide;
}

std::wstring DecodeUtf8OrAnsi(std::string_view text) { return IsValidUtf8(text) ? Utf8ToWide(text) : AnsiToWide(text); }

// The temporary name is always the same, so what a power cut left is taken over by the next attempt.
PendingFile::PendingFile(std::wstring path, const wchar_t* suffix)
    : path_(std::move(path)),
      temporary_path_(path_ + suffix),
      file_(win::OwnIfValid(CreateFileW(temporary_path_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr))),
      good_(file_ != nullptr),
      deleted_on_close_(good_ && SetDeletedOnClose(file_.get(), true)) {}

PendingFile::~PendingFile() {
    // No handle means that Commit has dealt with the temporary file, or that it was never opened
    // here and is not ours to delete.
    if (!file_) return;
    file_.reset();
    DeleteFileW(temporary_path_.c_str());
}

bool PendingFile::Write(std::string_view bytes) {
    DWORD written = 0;
    // One failure sticks: later writes are skipped and Commit refuses, so a file with a gap never
    // gets the final name.
    good_ = good_ && WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
    return good_;
}

bool PendingFile::Commit() {
    if (!good_ || !FlushFileBuffers(file_.get())) return false;
    if (deleted_on_close_ && !SetDeletedOnClose(file_.get(), false)) return false;
    // The file was opened without sharing, so it must be closed before it can be renamed. Clearing
    // `good_` then keeps a later Write or Commit off the null handle.
    file_.reset();
    good_ = false;
    // A virus scanner or the search indexer holds a file for a moment after it has been written.
    for (const DWORD pauseMs : {0, 10, 30, 60}) {
        if (pauseMs > 0) Sleep(pauseMs);
        if (MoveFileExW(temporary_path_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    }
    DeleteFileW(temporary_path_.c_str());
    return false;
}

bool WriteWholeFile(const std::wstring& path, std::string_view bytes) {
    PendingFile file(path);
    return file.Write(bytes) && file.Commit();
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::wstring& pattern) {
    WIN32_FIND_DATAW found;
    const auto search = win::OwnIfValid<win::FindHandle>(FindFirstFileW(pattern.c_str(), &found));
    if (!search) return std::nullopt;

    std::vector<FolderEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        // In a do-while loop, `continue` still goes to the condition, so the search moves on.
        if (name == L"." || name == L"..") continue;
        entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                           std::uint64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow});
    } while (FindNextFileW(search.get(), &found));
    return entries;
}
