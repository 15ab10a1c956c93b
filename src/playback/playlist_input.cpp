#include "playback/playlist_input.h"

#include <algorithm>

#include "core/clipboard.h"
#include "core/file_dialogs.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "playback/playlist.h"
#include "playback/playlist_files.h"
#include "playback/playlist_text.h"

namespace {

std::vector<FileFilter> GetOpenFilters() {
    const std::wstring common = L"*.mp3;*.mp2;*.mp1;*.wav;*.ogg;*.oga;*.flac;*.m4a;*.m4b;*.m4r;*.mp4;*.wma;";
    const std::wstring rarer =
        L"*.aac;*.opus;*.aiff;*.aif;*.ape;*.wv;*.alac;*.mid;*.midi;*.rmi;*.kar;*.dff;*.dsf;*.cda;"
        L"*.mod;*.s3m;*.xm;*.it;*.mtm;*.umx";
    const std::wstring playlists = L"*.m3u;*.m3u8;*.pls";
    return {{L"All Supported", common + L"*.wmv;" + rarer + L";" + playlists},
            {L"Audio Files", common + rarer},
            {L"Video Files", L"*.wmv;*.mp4"},
            {L"Playlists", playlists},
            {L"All Files (*.*)", L"*.*"}};
}

void AppendPastedPath(const std::wstring& path, std::vector<std::wstring>& entries) {
    if (!PathExists(path)) return;
    if (IsFolder(path)) return ScanFolderRecursive(MakeAbsolute(path), entries);
    if (IsSupportedAudioFile(GetExtension(path))) entries.push_back(MakeAbsolute(path));
}

void AppendPastedLine(std::wstring_view line, std::vector<std::wstring>& entries) {
    constexpr std::wstring_view kSchemes[] = {L"http://", L"https://", L"mms://", L"rtsp://"};
    if (std::ranges::any_of(kSchemes, [line](std::wstring_view scheme) { return line.starts_with(scheme); })) {
        entries.emplace_back(line);
    } else if (!line.empty()) {
        AppendPastedPath(std::wstring(line), entries);
    }
}

}  // namespace

void PlayFiles(std::vector<std::wstring> entries) {
    const bool withItsFolder = g_loadFolder && entries.size() == 1;
    const int index = withItsFolder ? LoadFolderOfFile(std::wstring(entries.front()), entries) : 0;
    PlayEntries(std::move(entries), index);
}

void ShowOpenFileDialog() {
    const std::vector<std::wstring> chosen = ChooseFilesToOpen({g_mainWindow, GetOpenFilters()});
    if (chosen.empty()) return;
    if (chosen.size() == 1 && !IsPlaylistFile(chosen.front())) return PlayFiles(chosen);

    std::vector<std::wstring> entries;
    for (const std::wstring& path : chosen) AppendFileOrPlaylist(path, entries);
    PlayEntries(std::move(entries));
}

void AddFolderToPlaylist() {
    const std::wstring folder = ChooseFolder(g_mainWindow, Translate("Select folder to add to playlist"), false);
    if (folder.empty()) return;

    std::vector<std::wstring> entries;
    ScanFolderRecursive(folder, entries);
    if (entries.empty()) return SpeakTranslated("No audio files found");

    std::ranges::sort(entries);
    const std::wstring count = std::to_wstring(entries.size());
    PlayEntries(std::move(entries));
    SpeakWideText(count + L" " + Translate("files loaded"));
}

std::vector<std::wstring> PasteFromClipboard() {
    std::vector<std::wstring> entries;
    for (const std::wstring& path : GetClipboardFiles()) AppendPastedPath(path, entries);
    if (!entries.empty()) return entries;

    std::wstring text = GetClipboardText();
    std::ranges::replace(text, L'\r', L'\n');
    for (std::wstring_view rest = text; !rest.empty();) AppendPastedLine(Trim(TakeUntil(rest, L'\n')), entries);
    return entries;
}
