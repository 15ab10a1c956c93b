#include "playback/playlist.h"

#include <algorithm>
#include <random>

#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "playback/scoped_flag.h"
#include "playback/stream_chain.h"
#include "playback/stream_info.h"
#include "playback/transport.h"
#include "playback/windows/playlist_manager.h"

namespace {

int CountEntries() { return static_cast<int>(g_playlist.size()); }

bool IsEntry(int index) { return index >= 0 && index < CountEntries(); }

bool CanMove() { return !g_playlist.empty() && !g_switching; }

void AddRecentFile(const std::wstring& path) {
    if (path.empty() || path.find(L"://") != path.npos) return;
    std::erase_if(g_recentFiles, [&](const std::wstring& each) { return EqualsIgnoringCase(each, path); });
    g_recentFiles.insert(g_recentFiles.begin(), path);
    if (g_recentFiles.size() > kMaxRecentFiles) g_recentFiles.resize(kMaxRecentFiles);
}

bool OpenFirstPlayableEntry(int first, bool play) {
    constexpr int kMostAttempts = 10;
    const ScopedFlag switching(g_switching);
    for (int index = first; index < first + kMostAttempts && IsEntry(index); ++index) {
        g_currentIndex = index;
        if (OpenMediaFile(g_playlist[index], {.play = play})) return true;
        // The program may have been closed while an error box was up.
        if (!IsWindow(g_mainWindow)) break;
    }
    return false;
}

int DrawAnotherEntry() {
    static std::minstd_rand generator(std::random_device{}());
    std::uniform_int_distribution<int> draw(0, CountEntries() - 1);
    int index = draw(generator);
    while (index == g_currentIndex) index = draw(generator);
    return index;
}

}  // namespace

bool HasCurrentEntry() { return IsEntry(g_currentIndex); }

std::wstring GetCurrentEntry() { return HasCurrentEntry() ? g_playlist[g_currentIndex] : L""; }

std::wstring GetPlayingEntry() { return GetOpenMedia().empty() ? GetCurrentEntry() : GetOpenMedia(); }

bool PlayPlaylistItem(int index, bool play) {
    if (g_switching || !IsEntry(index)) return false;
    const bool opened = OpenFirstPlayableEntry(index, play);
    UpdateStatusBar();
    NotifyPlaylistChanged();
    if (!opened) return false;

    AddRecentFile(GetCurrentEntry());
    if (g_speakTrackChange) SpeakTrackChange();
    return true;
}

bool PlayEntries(std::vector<std::wstring> entries, int index) {
    if (g_switching) return false;
    g_playlist = std::move(entries);
    g_currentIndex = -1;
    return PlayPlaylistItem(index, true);
}

void PlayNextEntry(bool play) {
    if (!CanMove()) return;
    if (g_repeatMode == kRepeatTrack && HasCurrentEntry()) {
        PlayPlaylistItem(g_currentIndex, play);
    } else if (g_shuffle && CountEntries() >= 2) {
        PlayPlaylistItem(DrawAnotherEntry(), play);
    } else if (IsEntry(g_currentIndex + 1)) {
        PlayPlaylistItem(g_currentIndex + 1, play);
    } else if (g_repeatMode == kRepeatAll) {
        PlayPlaylistItem(0, play);
    } else {
        StopPlayback();
    }
}

void PlayPreviousEntry() {
    if (!CanMove()) return;
    if (GetAudioLength() > 0 && GetAudioPosition() > 3) return SeekTo(0);
    PlayPlaylistItem(std::max(g_currentIndex - 1, 0), true);
}

void JumpPlaylistEntries(int count) {
    if (!CanMove()) return;
    const int target = std::clamp(g_currentIndex + count, 0, CountEntries() - 1);
    if (target != g_currentIndex) PlayPlaylistItem(target, true);
}

void CycleRepeatMode() {
    constexpr const char* kNames[] = {"Repeat off", "Repeat track", "Repeat all"};
    g_repeatMode = (g_repeatMode + 1) % 3;
    SpeakTranslated(kNames[g_repeatMode]);
    SaveSettings();
}

void PlayRecentFile(int index) {
    if (index < std::ssize(g_recentFiles)) PlayEntries({g_recentFiles[index]});
}
