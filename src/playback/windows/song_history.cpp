#include "playback/windows/song_history.h"

#include "core/clipboard.h"
#include "core/controls.h"
#include "core/database.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "resources/player_window_ids.h"

namespace {

// The dialog's state: one for each row.
using Songs = std::vector<SongHistoryEntry>;

void FillSongHistoryList(HWND dialog) {
    Songs& songs = *GetDialogState<Songs>(dialog);
    songs = LoadSongHistory();
    std::vector<std::wstring> rows;
    for (const SongHistoryEntry& song : songs)
        rows.push_back(song.title + L'\t' + FormatLocalTime(song.timestamp, "%Y-%m-%d %H:%M:%S"));
    FillListBox(dialog, IDC_HISTORY_LIST, rows);
    SelectListRow(dialog, IDC_HISTORY_LIST, 0);
    FocusControl(dialog, IDC_HISTORY_LIST);
}

void CopySongToClipboard(HWND dialog) {
    const SongHistoryEntry* song = GetSelectedItem(dialog, IDC_HISTORY_LIST, *GetDialogState<Songs>(dialog));
    if (song && !song->title.empty() && SetClipboardText(dialog, song->title)) SpeakTranslated("Song copied");
}

void Clear(HWND dialog) {
    if (ShowMessage(dialog, Translate("Clear all song history?"), Translate("Song History"),
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    ClearSongHistory();
    FillSongHistoryList(dialog);
}

bool SongHistoryListProc(HWND dialog, KeyPress press) {
    if (!press.Is('C', MOD_CONTROL)) return false;
    CopySongToClipboard(dialog);
    return true;
}

void Initialize(HWND dialog) {
    TranslateDialog(dialog);
    MakeResizable(dialog, {300, 200},
                  {{IDC_HISTORY_LABEL, 0, 0, 100, 0},
                   {IDC_HISTORY_LIST, 0, 0, 100, 100},
                   {IDC_HISTORY_COPY, 0, 100, 0, 0},
                   {IDC_HISTORY_CLEAR, 0, 100, 0, 0},
                   {IDCANCEL, 100, 100, 0, 0}});
    // In dialog units. A narrow window scrolls as far as the end of the times.
    const int timeColumn = 260;
    RECT row = {0, 0, timeColumn + 80, 0};
    MapDialogRect(dialog, &row);
    SendDlgItemMessageW(dialog, IDC_HISTORY_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&timeColumn));
    SendDlgItemMessageW(dialog, IDC_HISTORY_LIST, LB_SETHORIZONTALEXTENT, row.right, 0);
    HandleControlKeys(dialog, IDC_HISTORY_LIST, SongHistoryListProc, false);
    FillSongHistoryList(dialog);
}

INT_PTR CALLBACK SongHistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    GetDialogState<Songs>(dialog, message, lParam);
    if (message == WM_INITDIALOG) Initialize(dialog);
    if (message != WM_COMMAND) return FALSE;

    if (LOWORD(wParam) == IDC_HISTORY_COPY) CopySongToClipboard(dialog);
    if (LOWORD(wParam) == IDC_HISTORY_CLEAR) Clear(dialog);
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return TRUE;
}

}  // namespace

void ShowSongHistoryDialog() {
    Songs songs;
    RunModalDialog(IDD_SONG_HISTORY, g_mainWindow, SongHistoryDialogProc, &songs);
}
