/*
 * Shows the playlist in a modal window where entries can be played, removed, moved, pasted and
 * saved. Edits change g_playlist and g_currentIndex directly and then refill the list, which
 * renews the copy in g_shownEntries. Before an action uses row numbers, that copy is compared with
 * the playlist; if they differ, the list is refilled and the old selection is dropped.
 * NotifyPlaylistChanged posts a message that makes an open window catch up in the same way.
 */
#include "playback/windows/playlist_manager.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/file_dialogs.h"
#include "core/files.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "playback/playlist.h"
#include "playback/playlist_input.h"
#include "playback/windows/playlist_edits.h"
#include "resources/ids.h"
#include "resources/player_window_ids.h"

namespace {

// Set while the window is open. It keeps a second one from opening and tells NotifyPlaylistChanged
// where to post.
HWND g_playlistWindow = nullptr;
// The playlist as the rows show it. The scheduler or a second start may replace the real one while the window is open.
std::vector<std::wstring> g_shownEntries;

void FillPlaylistList(HWND dialog, int focusedRow) {
    // Copied together with the rows, because RefillIfReplaced relies on this being what the list
    // shows.
    g_shownEntries = g_playlist;
    std::vector<std::wstring> rows;
    for (const std::wstring& entry : g_playlist) {
        // The size is still 0 at the first entry, so the numbers begin at 1.
        rows.push_back(CutText(std::to_wstring(rows.size() + 1) + L". " + GetFileNamePart(entry), 511));
    }
    FillListBox(dialog, IDC_PLAYLIST_LIST, rows);
    SelectListRow(dialog, IDC_PLAYLIST_LIST, focusedRow);
}

// True when the rows were out of date: what the user has selected is then not what a key would act on.
bool RefillIfReplaced(HWND dialog) {
    // Compares the contents: a replacement with the same entries in the same order changes
    // nothing, since the row numbers still hold.
    if (g_shownEntries == g_playlist) return false;
    FillPlaylistList(dialog, g_currentIndex);
    return true;
}

// Empty after a refill as well, so callers treat outdated rows like no selection.
std::vector<int> GetSelectedPlaylistItems(HWND dialog) {
    return RefillIfReplaced(dialog) ? std::vector<int>{} : GetSelectedRows(dialog, IDC_PLAYLIST_LIST);
}

// After a refill the result is -1, which PlayFocusedRow takes as no row and Paste as the end of
// the playlist.
int GetFocusedRow(HWND dialog) { return RefillIfReplaced(dialog) ? -1 : GetListSelection(dialog, IDC_PLAYLIST_LIST); }

void SpeakCount(std::size_t count, const char* key) { SpeakWideText(std::to_wstring(count) + L" " + Translate(key)); }

void PlayFocusedRow(HWND dialog) {
    const int row = GetFocusedRow(dialog);
    if (row < 0) return;
    PlayPlaylistItem(row, true);
    EndDialog(dialog, IDOK);
}

void RemoveSelectedRows(HWND dialog) {
    const std::vector<int> rows = GetSelectedPlaylistItems(dialog);
    if (rows.empty()) return;
    RemoveEntries(g_playlist, g_currentIndex, rows);
    // The first removed position now holds the entry that followed: with rows 2 and 3 gone, the
    // former row 4 is at 2.
    FillPlaylistList(dialog, rows.front());
    SpeakCount(rows.size(), "removed");
}

void Paste(HWND dialog) {
    const std::vector<std::wstring> pasted = PasteFromClipboard();
    if (pasted.empty()) return;
    const int focused = GetFocusedRow(dialog);
    // Goes in below the focused row: with row 1 focused, the first pasted entry becomes row 2.
    const int position = focused >= 0 ? focused + 1 : static_cast<int>(g_playlist.size());
    InsertEntries(g_playlist, g_currentIndex, position, pasted);
    FillPlaylistList(dialog, position);
    SpeakCount(pasted.size(), "files pasted");
}

void MoveSelectedRows(HWND dialog, int direction) {
    std::vector<int> rows = GetSelectedPlaylistItems(dialog);
    // MoveEntries takes its own copy of `rows`, so the order here stays ascending even when it
    // reverses them. An empty selection ends here too.
    if (!MoveEntries(g_playlist, g_currentIndex, rows, direction)) return;
    // The selection follows the entries: rows 2 and 3 moved up are selected again as 1 and 2.
    for (int& row : rows) row += direction;
    FillPlaylistList(dialog, -1);
    SelectListRows(dialog, IDC_PLAYLIST_LIST, rows);
}

bool PlaylistListProc(HWND dialog, KeyPress press) {
    // Return and Delete are taken whatever modifiers are held; the other keys are tested together
    // with theirs.
    if (press.key == VK_RETURN) {
        PlayFocusedRow(dialog);
    } else if (press.key == VK_DELETE) {
        RemoveSelectedRows(dialog);
    } else if (press.Is('A', MOD_CONTROL)) {
        // For LB_SETSEL, the index -1 means all the rows.
        SendDlgItemMessageW(dialog, IDC_PLAYLIST_LIST, LB_SETSEL, TRUE, -1);
    } else if (press.Is('V', MOD_CONTROL)) {
        Paste(dialog);
    } else if (press.Is(VK_UP, MOD_ALT) || press.Is(VK_DOWN, MOD_ALT)) {
        MoveSelectedRows(dialog, press.key == VK_UP ? -1 : +1);
    } else {
        return false;
    }
    return true;
}

void Save(HWND dialog) {
    if (g_playlist.empty()) {
        ShowMessage(dialog, Translate("Playlist is empty."), Translate("Save Playlist"), MB_ICONINFORMATION);
        return;
    }
    const std::vector<FileFilter> filters = {
        {L"M3U Playlist (*.m3u)", L"*.m3u"}, {L"M3U8 Playlist (*.m3u8)", L"*.m3u8"}, {L"All Files (*.*)", L"*.*"}};
    const std::wstring path = ChooseFileToSave({dialog, filters, L"", L"playlist.m3u"}, L"m3u");
    // Without a path nothing is written and nothing is said.
    if (path.empty()) return;
    // The bytes are the same UTF-8 text whichever extension was chosen.
    if (WriteWholeFile(path, FormatM3uPlaylist(g_playlist))) return SpeakTranslated("Playlist saved");
    ShowMessage(dialog, Translate("Failed to save playlist."), Translate("Error"), MB_ICONERROR);
}

void Initialize(HWND dialog) {
    TranslateDialog(dialog);
    // Must be set in here, because RunModalDialog returns only when the window has closed.
    g_playlistWindow = dialog;
    MakeResizable(
        dialog, {350, 200},
        {{IDC_PLAYLIST_LIST, 0, 0, 100, 100}, {IDC_PLAYLIST_SAVE, 0, 100, 0, 0}, {IDC_PLAYLIST_HINT, 0, 100, 100, 0}});
    HandleControlKeys(dialog, IDC_PLAYLIST_LIST, PlaylistListProc);
    FillPlaylistList(dialog, g_currentIndex);
}

INT_PTR CALLBACK PlaylistManagerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Initialize(dialog);
            return TRUE;
        case WM_PLAYLIST_REFRESH:
            // A refill has already selected the current entry. With the rows unchanged, the
            // selection moves only if g_playlistFollow is set, so that otherwise it stays where
            // the user put it.
            if (!RefillIfReplaced(dialog) && g_playlistFollow) SelectListRow(dialog, IDC_PLAYLIST_LIST, g_currentIndex);
            return TRUE;
        case WM_COMMAND:
            if (wParam == MAKEWPARAM(IDC_PLAYLIST_LIST, LBN_DBLCLK)) PlayFocusedRow(dialog);
            if (LOWORD(wParam) == IDC_PLAYLIST_SAVE) Save(dialog);
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowPlaylistManager() {
    if (g_playlistWindow) return;
    RunModalDialog(IDD_PLAYLIST, g_mainWindow, PlaylistManagerDialogProc);
    // Until this is cleared, ShowPlaylistManager would refuse to open the window again.
    g_playlistWindow = nullptr;
    g_shownEntries.clear();
}

void NotifyPlaylistChanged() {
    // Posting returns at once; the list is brought up to date when the window's message loop gets
    // there.
    if (g_playlistWindow) PostMessageW(g_playlistWindow, WM_PLAYLIST_REFRESH, 0, 0);
}
