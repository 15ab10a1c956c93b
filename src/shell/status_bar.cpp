/*
 * Writes the playback state into the three parts of the status bar and the current title into the
 * window's caption. CreateStatusBar makes the bar and its parts, and UpdateStatusBar does nothing
 * until then. Each update builds its texts anew from the player's state, with separate wording for
 * audio and video.
 */
#include "shell/status_bar.h"

#include <commctrl.h>

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "playback/playlist.h"
#include "playback/recording.h"
#include "playback/stream_info.h"
#include "playback/transport.h"
#include "playback/video/video_player.h"

namespace {

// The values are the part numbers sent to the status bar, so their order must match the edges in
// CreateStatusBar.
enum Part { kTimePart, kVolumePart, kStatePart };

void SetPart(Part part, const std::wstring& text) {
    SendMessageW(g_statusBar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

// The separator appears only between two texts: "Playing" and "128 kbps" give "Playing | 128
// kbps", while an empty state gives just "128 kbps".
void AppendState(std::wstring& state, const std::wstring& more) { state += (state.empty() ? L"" : L" | ") + more; }

std::wstring DescribeTime(double length) {
    // A length of zero or less counts as unknown and shows dashes for both times.
    return length > 0 ? FormatDuration(GetPlaybackPosition()) + L" / " + FormatDuration(length) : L"--:-- / --:--";
}

std::wstring DescribeAudioState() {
    // By BASS_ACTIVE_*. A stream that waits for the network is neither playing nor paused.
    constexpr const char* kWords[] = {"Stopped", "Playing", "", "Paused"};
    if (!g_outputStream) return {};

    std::wstring state = Translate(kWords[BASS_ChannelIsActive(g_outputStream)]);
    if (const int bitrate = GetCurrentBitrate(); bitrate > 0) {
        AppendState(state, Utf8ToWide(FormatText(HasVariableBitrate() ? "~%d kbps VBR" : "%d kbps", bitrate)));
    }
    if (g_recording) AppendState(state, Translate("REC"));
    return state;
}

std::wstring DescribeVideoState() {
    std::wstring state = Translate(IsVideoPlaying() ? "Playing" : IsVideoPaused() ? "Paused" : "Stopped");
    if (g_videoShown) AppendState(state, Translate("Video"));
    return state;
}

std::wstring FindWindowSubject() {
    if (!g_showTitleInWindow || !(g_mediaMode == kMediaVideo || HasCurrentEntry())) return {};
    const std::wstring title = FindTitle();
    // The file name stands in for a missing title only if there is a current entry. A video
    // without either gives an empty subject.
    return title.empty() && HasCurrentEntry() ? GetFileNamePart(GetPlayingEntry()) : title;
}

}  // namespace

void CreateStatusBar(HWND window, HINSTANCE instance) {
    // Created with no size, because a status bar places itself when it is told that its parent was
    // resized.
    g_statusBar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                  window, nullptr, instance, nullptr);
    // These are right edges, not widths: the second part runs from 200 to 300 before scaling, and
    // -1 extends the last to the end of the bar.
    const int rightEdges[] = {ScaleForScreen(200), ScaleForScreen(300), -1};
    SendMessageW(g_statusBar, SB_SETPARTS, std::size(rightEdges), reinterpret_cast<LPARAM>(rightEdges));
}

void UpdateStatusBar() {
    // While a file is being opened or switched, the bar keeps its earlier texts.
    if (!g_statusBar || g_opening || g_switching) return;
    SetPart(kTimePart, DescribeTime(GetPlaybackLength()));
    SetPart(kVolumePart, Translate("Vol") + (L": " + std::to_wstring(ToPercent(g_volume)) + L"%"));
    SetPart(kStatePart, g_mediaMode == kMediaVideo ? DescribeVideoState() : DescribeAudioState());
}

void UpdateWindowTitle() {
    const std::wstring subject = FindWindowSubject();
    // Without a subject the caption is the product title alone, with no dash after it.
    SetWindowTextW(g_mainWindow, (kProductTitle + (subject.empty() ? L"" : L" - " + subject)).c_str());
}
