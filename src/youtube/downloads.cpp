#include "youtube/downloads.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdint>

#include "core/file_name.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "youtube/download_name.h"
#include "youtube/links.h"
#include "youtube/ytdlp.h"
#include "youtube/ytdlp_arguments.h"

namespace {

// Empty when Windows knows none.
std::wstring GetUserDownloadsFolder() {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path);
    const win::ComMemory<wchar_t> owner(path);
    return SUCCEEDED(result) ? path : MakeFolderIn(GetShellFolder(CSIDL_PROFILE), L"Downloads");
}

std::wstring GetYouTubeDownloadsFolder() {
    return MakeFolderIn(MakeFolderIn(GetUserDownloadsFolder(), L"Lirabel"), L"YouTube");
}

// A partial file counts too, since yt-dlp would go on with it.
bool IsStemInUse(const std::wstring& stem) {
    return std::ranges::any_of(kAudioExtensions, [&](const wchar_t* extension) {
        return PathExists(stem + extension) || PathExists(stem + extension + L".part");
    });
}

// A saved file does not tell which video it holds, so a note in our own data folder does, named after the file. It is
// written once the file is whole; empty without that folder.
std::wstring GetNotePath(const std::wstring& file) {
    const std::wstring notes = MakeFolderIn(GetLocalAppFolder(), L"YouTubeDownloads");
    return notes.empty() ? L"" : JoinPath(notes, GetFileNamePart(file) + L".id");
}

// What the note of `file` says while it is the file that the download of that video left: the file's size and last
// write time go with the id, so that a file that the user has put in its place is not taken for it. Empty when the
// file cannot be looked at.
std::string MakeNote(const std::wstring& file, const std::string& videoId) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return {};
    const FILETIME& written = data.ftLastWriteTime;
    return videoId + '\n' + std::to_string(std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow) + '\n' +
           std::to_string(std::uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime);
}

bool HoldsVideo(const std::wstring& stem, const std::string& videoId) {
    const std::wstring saved = FindAudioFile(stem);
    const std::string note = saved.empty() ? "" : MakeNote(saved, videoId);
    return !note.empty() && ReadWholeFile(GetNotePath(saved)) == note;
}

// The notes of files that have gone, so that none is taken for a file that the user puts there later.
void ForgetNotes(const std::wstring& stem) {
    for (const wchar_t* extension : kAudioExtensions) {
        if (const std::wstring note = GetNotePath(stem + extension); !note.empty()) DeleteFileW(note.c_str());
    }
}

// The title, or the first numbered form of it that is free or holds this video already.
std::wstring ChooseStem(const std::wstring& folder, const std::wstring& title, const std::string& videoId) {
    for (int number = 1;; ++number) {
        const std::wstring stem = JoinPath(folder, MakeNumberedName(MakeYouTubeFileName(title), number, L""));
        if (HoldsVideo(stem, videoId)) return stem;
        if (IsStemInUse(stem)) continue;
        ForgetNotes(stem);
        return stem;
    }
}

}  // namespace

std::wstring DownloadYouTubeAudio(const std::wstring& videoId, const std::wstring& title) {
    if (!IsYtdlpAvailable() || !IsValidVideoId(videoId)) return {};
    const std::wstring folder = GetYouTubeDownloadsFolder();
    if (folder.empty()) return {};
    const std::string id = WideToUtf8(videoId);
    const std::wstring stem = ChooseStem(folder, title, id);
    RunYtdlp(MakeDownloadArguments(videoId, stem));
    const std::wstring saved = FindAudioFile(stem);
    const std::wstring notePath = saved.empty() ? L"" : GetNotePath(saved);
    const std::string note = notePath.empty() ? "" : MakeNote(saved, id);
    if (!note.empty()) WriteWholeFile(notePath, note);
    return saved;
}
