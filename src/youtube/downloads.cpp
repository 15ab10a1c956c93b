#include "youtube/downloads.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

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

// The title, or the first numbered form of it that no other video has. A saved file does not tell which video it
// holds, so for each name a note in our own data folder does.
std::wstring ReserveStem(const std::wstring& folder, const std::wstring& title, const std::string& videoId) {
    const std::wstring notes = MakeFolderIn(GetLocalAppFolder(), L"YouTubeDownloads");
    for (int number = 1;; ++number) {
        const std::wstring name = MakeNumberedName(MakeYouTubeFileName(title), number, L"");
        const std::wstring stem = JoinPath(folder, name);
        const std::wstring note = notes.empty() ? L"" : JoinPath(notes, name + L".id");
        if (ReadWholeFile(note) == videoId) return stem;
        if (IsStemInUse(stem)) continue;
        if (!note.empty()) WriteWholeFile(note, videoId);
        return stem;
    }
}

}  // namespace

std::wstring DownloadYouTubeAudio(const std::wstring& videoId, const std::wstring& title) {
    if (!IsYtdlpAvailable() || !IsValidVideoId(videoId)) return {};
    const std::wstring folder = GetYouTubeDownloadsFolder();
    if (folder.empty()) return {};
    const std::wstring stem = ReserveStem(folder, title, WideToUtf8(videoId));
    RunYtdlp(MakeDownloadArguments(videoId, stem));
    return FindAudioFile(stem);
}
