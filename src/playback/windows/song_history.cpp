/*
 * Shows the stored songs in a modal list, with the time in a second column, and lets the user copy
 * a title or clear the history. The vector in ShowSongHistoryDialog lives as long as the dialog
 * and has the order of the rows, so the selected row leads to its song. FillSongHistoryList
 * replaces the vector, the rows and the scroll width together, at the start and after clearing.
 */
#include "playback/windows/song_history.h"

#include <algorithm>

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

// In dialog units. Windows repeats a single tab stop, so a title wider than it pushes its time one stop further.
constexpr int kTimeColumn = 260;
// Room for the time, which sets the least scroll width.
constexpr int kTimeWidth = 80;

// A narrow window scrolls as far as the end of the widest row, as the list draws it.
void SetScrollWidth(HWND dialog, const std::vector<std::wstring>& rows) {
    // MapDialogRect turns dialog units into pixels. The rectangle carries two numbers through it:
    // `left` is the tab stop and `right` the end of the time column.
    RECT column = {kTimeColumn, 0, kTimeColumn + kTimeWidth, 0};
    MapDialogRect(dialog, &column);
    const int tabStop = column.left;
    int widest = column.right;
    const HWND list = GetDlgItem(dialog, IDC_HISTORY_LIST);
    if (const HDC context = GetDC(list)) {
        // A device context from GetDC does not start with the list's font, and another font would
        // give wrong widths. The previous one is put back before the release.
        const HGDIOBJ font = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        for (const std::wstring& row : rows) {
            // The tab stop is in pixels here, and the low word of the result is the width. With a
            // stop at 400, a title 450 wide has its time begin at 800.
            const DWORD size = GetTabbedTextExtentW(context, row.c_str(), static_cast<int>(row.size()), 1, &tabStop);
            widest = std::max(widest, LOWORD(size) + GetSystemMetrics(SM_CXEDGE) * 2);
        }
        SelectObject(context, font);
        ReleaseDC(list, context);
    }
    // Sent without a device context as well; the extent is then that of the two columns.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, widest, 0);
}

void FillSongHistoryList(HWND dialog) {
    // A reference, so the assignment below changes the vector that CopySongToClipboard reads
    // later.
    Songs& songs = *GetDialogState<Songs>(dialog);
    songs = LoadSongHistory();
    std::vector<std::wstring> rows;
    for (const SongHistoryEntry& song : songs)
        rows.push_back(song.title + L'\t' + FormatLocalTime(song.timestamp, "%Y-%m-%d %H:%M:%S"));
    FillListBox(dialog, IDC_HISTORY_LIST, rows);
    SetScrollWidth(dialog, rows);
    SelectListRow(dialog, IDC_HISTORY_LIST, 0);
    FocusControl(dialog, IDC_HISTORY_LIST);
}

void CopySongToClipboard(HWND dialog) {
    const SongHistoryEntry* song = GetSelectedItem(dialog, IDC_HISTORY_LIST, *GetDialogState<Songs>(dialog));
    // The success is spoken only when the clipboard has taken the text; a missing selection or an
    // empty title stays silent.
    if (song && !song->title.empty() && SetClipboardText(dialog, song->title)) SpeakTranslated("Song copied");
}

void Clear(HWND dialog) {
    if (ShowMessage(dialog, Translate("Clear all song history?"), Translate("Song History"),
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    ClearSongHistory();
    // Loads the history again instead of just emptying the rows, so the list shows what is really
    // stored.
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
    // This message takes dialog units, whereas SetScrollWidth has to convert the same constant to
    // pixels.
    SendDlgItemMessageW(dialog, IDC_HISTORY_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&kTimeColumn));
    HandleControlKeys(dialog, IDC_HISTORY_LIST, SongHistoryListProc, false);
    FillSongHistoryList(dialog);
}

INT_PTR CALLBACK SongHistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Must come before Initialize, since FillSongHistoryList already asks for the state with the
    // dialog alone.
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
