/*
 * Stores and restores playback positions in two places: the database holds one for each long file,
 * and the settings file holds the playlist with its current entry and position. The per-file
 * functions measure the open audio, so they need the chain to be in place: saving comes before it
 * is closed, reading after the output exists. SavePlaybackState and RestorePlaybackState share the
 * keys of the Playlist and State sections and must change together.
 */
#include "playback/resume.h"

#include <algorithm>

#include "core/database.h"
#include "core/ini.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "playback/playlist.h"
#include "playback/stream_chain.h"
#include "playback/transport.h"

namespace {

// A setting of 0 turns the feature off. With 10, audio of 600 seconds or more qualifies; a live
// stream has length 0 and never does.
bool IsLongEnoughToResume() { return g_rememberPosMinutes > 0 && GetAudioLength() >= g_rememberPosMinutes * 60.0; }

std::wstring TrackKey(std::size_t index) { return L"Track" + std::to_wstring(index); }

std::vector<std::wstring> ReadSavedPlaylist(const IniSection& state) {
    // Bounds the loop where the count is nonsense.
    constexpr int kMostTracks = 1'000'000;
    const IniSection tracks(L"Playlist");
    std::vector<std::wstring> entries;
    const int count = std::min(state.Int(L"TrackCount", 0), kMostTracks);
    // Missing tracks are skipped, and the loop ends early once it has as many entries as the
    // section holds, however large the count is.
    for (int i = 0; i < count && entries.size() < tracks.Size(); ++i) {
        if (std::wstring entry = tracks.Text(TrackKey(i)); !entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

double GetResumePosition(const std::wstring& path) {
    if (!IsLongEnoughToResume()) return 0;
    const double position = LoadFilePosition(path);
    // A file heard to its end is saved with its full length as position. That fails the second
    // test, so the file starts from the beginning next time.
    return position > 0 && position < GetAudioLength() ? position : 0;
}

void SaveResumePosition(const std::wstring& path) {
    if (IsLongEnoughToResume()) SaveFilePosition(path, GetAudioPosition());
}

void SavePlaybackState() {
    std::vector<IniEntry> tracks;
    std::wstring entry;
    // With the setting off, the list and the entry stay empty, and the update below wipes what an
    // earlier run saved.
    if (g_rememberState) {
        for (const std::wstring& each : g_playlist) tracks.push_back({TrackKey(tracks.size()), each});
        entry = GetCurrentEntry();
    }
    // What plays may have come from elsewhere than the playlist; its position is not this entry's.
    const double position = entry == GetOpenMedia() ? GetPlaybackPosition() : 0;

    UpdateSettingsFile([&](IniText& ini) {
        ini.ReplaceSection(L"Playlist", tracks);
        ini.Set(L"State", L"TrackCount", std::to_wstring(tracks.size()));
        ini.Set(L"State", L"CurrentTrack", std::to_wstring(g_rememberState ? g_currentIndex : 0));
        ini.Set(L"State", L"LastFile", entry);
        ini.Set(L"State", L"LastPosition", entry.empty() ? L"0" : Utf8ToWide(FormatText("%.2f", position)));
    });
}

void RestorePlaybackState() {
    if (!g_rememberState) return;
    const IniSection state(L"State");
    g_playlist = ReadSavedPlaylist(state);
    if (g_playlist.empty() && !state.Text(L"LastFile").empty()) g_playlist = {state.Text(L"LastFile")};
    if (g_playlist.empty()) return;

    g_currentIndex = state.Int(L"CurrentTrack", 0);
    // The saved index may not fit the list that was read, for instance after empty tracks were
    // dropped.
    if (!HasCurrentEntry()) g_currentIndex = 0;
    const double position = state.Number(L"LastPosition", 0);
    // A position of 0 is passed as none, which lets a long file go on from its own position in the
    // database.
    OpenMediaFile(GetCurrentEntry(), {.position = position > 0 ? std::optional(position) : std::nullopt});
}

void BookmarkPosition() {
    if (!GetOpenMedia().empty() && AddBookmark(GetOpenMedia(), GetPlaybackPosition()) >= 0)
        SpeakTranslated("Bookmark added");
}
