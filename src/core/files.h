#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/handles.h"

// For text files: none when it cannot be read, or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::wstring& path, std::uint32_t maxBytes = 256 << 20);
std::wstring AnsiToWide(std::string_view text);
// UTF-8 when the bytes are valid as such, else the system's code page.
std::wstring DecodeUtf8OrAnsi(std::string_view text);

// A file that gets its name only when it is whole. Until Commit succeeds, an older file of that name stays as it is.
class PendingFile {
public:
    // Meanwhile its name is `path` + `suffix`.
    explicit PendingFile(std::wstring path, const wchar_t* suffix = L".~new");
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // False once the creation or a write has failed.
    bool IsGood() const { return good_; }
    bool Write(std::string_view bytes);
    bool Commit();

private:
    std::wstring path_;
    std::wstring temporary_path_;
    win::Handle file_;
    bool good_;
    bool deleted_on_close_;  // by Windows, should the process end without this object's destructor
};

// Through a PendingFile.
bool WriteWholeFile(const std::wstring& path, std::string_view bytes);

struct FolderEntry {
    std::wstring name;
    bool is_folder;
    bool is_link;
    std::uint64_t size;
};

// What matches a pattern such as "C:\Music\*", in the file system's order, without "." and "..".
// None when nothing matches or the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::wstring& pattern);
