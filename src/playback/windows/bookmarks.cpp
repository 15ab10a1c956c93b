/*
 * Lists stored bookmarks in a modal dialog, where one can be jumped to or deleted. The
 * BookmarksView belongs to ShowBookmarksDialog and lasts as long as the dialog runs.
 * FillBookmarkList loads the bookmarks anew and keeps them in the order of the rows, so a row
 * number leads to its bookmark. Opening, deleting and changing the filter all go through that
 * refill.
 */
#include "playback/windows/bookmarks.h"

#include <algorithm>

#include "core/controls.h"
#include "core/database.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/speech_queue.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "playback/playlist.h"
#include "playback/stream_chain.h"
#include "playback/transport.h"
#include "resources/player_window_ids.h"

namespace {

// The values are positions in the combo box, so they must keep the order of the texts in
// Initialize.
enum Filter { kCurrentFile, kAllBookmarks };

struct BookmarksView {
    std::wstring current_path;  // as it was when the window opened
    std::vector<Bookmark> shown = {};
};

// Replaces `shown`, so a pointer obtained earlier from GetSelectedBookmark must not be used after
// this call.
void FillBookmarkList(HWND dialog, int selectedRow) {
    BookmarksView& view = *GetDialogState<BookmarksView>(dialog);
    view.shown = LoadBookmarks();
    if (GetComboSelection(dialog, IDC_BOOKMARK_FILTER) == kCurrentFile) {
        std::erase_if(view.shown,
                      [&](const Bookmark& each) { return !EqualsIgnoringCase(each.path, view.current_path); });
    }
    std::vector<std::wstring> rows;
    for (const Bookmark& bookmark : view.shown) rows.push_back(bookmark.display_text);
    FillListBox(dialog, IDC_BOOKMARK_LIST, rows);
    SelectListRow(dialog, IDC_BOOKMARK_LIST, selectedRow);
    FocusControl(dialog, IDC_BOOKMARK_LIST);
}

// Points into `shown` and lasts until the next refill. Callers must check for null.
const Bookmark* GetSelectedBookmark(HWND dialog) {
    return GetSelectedItem(dialog, IDC_BOOKMARK_LIST, GetDialogState<BookmarksView>(dialog)->shown);
}

// A file that is open already is only sought in. One that is in the playlist is played from its
// place there, and one that is not goes to PlayEntries alone.
void JumpToBookmark(const Bookmark& bookmark) {
    const auto isItsFile = [&](const std::wstring& path) { return EqualsIgnoringCase(path, bookmark.path); };
    if (!isItsFile(GetOpenMedia())) {
        const auto entry = std::ranges::find_if(g_playlist, isItsFile);
        entry == g_playlist.end() ? PlayEntries({bookmark.path})
                                  : PlayPlaylistItem(static_cast<int>(entry - g_playlist.begin()), true);
    }
    // When the file did not open, a following entry may play in its place.
    if (isItsFile(GetOpenMedia())) SeekTo(bookmark.position);
}

void JumpToSelected(HWND dialog) {
    const Bookmark* bookmark = GetSelectedBookmark(dialog);
    if (!bookmark) return;
    // Passed as a copy, so the jump holds no reference into `shown` while playback starts.
    JumpToBookmark(Bookmark(*bookmark));
    EndDialog(dialog, IDOK);
}

// A bookmark that is still stored keeps its row.
void DeleteSelected(HWND dialog) {
    const Bookmark* bookmark = GetSelectedBookmark(dialog);
    if (!bookmark) return;
    if (!DeleteBookmark(bookmark->id)) return SpeakTranslated("Failed to remove bookmark");
    // The row number stays the same while the rows below move up: after row 2 is deleted, the
    // former row 3 is selected.
    FillBookmarkList(dialog, GetListSelection(dialog, IDC_BOOKMARK_LIST));
    SpeakTranslated("Bookmark removed");
}

// Both keys count as handled even when no bookmark is selected.
bool BookmarkListProc(HWND dialog, KeyPress press) {
    if (press.key == VK_RETURN) JumpToSelected(dialog);
    if (press.key == VK_DELETE) DeleteSelected(dialog);
    return press.key == VK_RETURN || press.key == VK_DELETE;
}

void Initialize(HWND dialog, const BookmarksView& view) {
    TranslateDialog(dialog);
    MakeResizable(
        dialog, {300, 200},
        {{IDC_BOOKMARK_LIST, 0, 0, 100, 100}, {IDC_BOOKMARK_HINT, 0, 100, 100, 0}, {IDCANCEL, 100, 100, 0, 0}});
    // Without a playing entry the first filter would match no file, so the dialog opens with all
    // bookmarks. The choice must be set before FillBookmarkList reads it.
    FillComboBox(dialog, IDC_BOOKMARK_FILTER, {Translate("Current file"), Translate("All bookmarks")},
                 view.current_path.empty() ? kAllBookmarks : kCurrentFile);
    HandleControlKeys(dialog, IDC_BOOKMARK_LIST, BookmarkListProc);
    FillBookmarkList(dialog, 0);
}

INT_PTR CALLBACK BookmarksDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* view = GetDialogState<BookmarksView>(dialog, message, lParam);
    if (message == WM_INITDIALOG) Initialize(dialog, *view);
    if (message != WM_COMMAND) return FALSE;

    // Here the whole wParam is compared, with the control in the low word and the notification in
    // the high one, so other notifications of the same control do nothing.
    if (wParam == MAKEWPARAM(IDC_BOOKMARK_FILTER, CBN_SELCHANGE)) FillBookmarkList(dialog, 0);
    if (wParam == MAKEWPARAM(IDC_BOOKMARK_LIST, LBN_DBLCLK)) JumpToSelected(dialog);
    // Esc arrives as IDCANCEL too, without a click on the button.
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return TRUE;
}

}  // namespace

void ShowBookmarksDialog() {
    BookmarksView view{GetPlayingEntry()};
    RunModalDialog(IDD_BOOKMARKS, g_mainWindow, BookmarksDialogProc, &view);
}
