/*
 * Wraps the Win32 calls for dialog controls, so that callers pass a dialog, an id and ordinary C++
 * values. One sender addresses a control by its id and narrows the result to int, which keeps the
 * -1 that list and combo boxes return for an error or no selection. No state is kept here: the
 * controls themselves hold the text, rows and selection. Tab pages are switched by showing and
 * hiding their controls one by one.
 */
#include "core/controls.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "core/text.h"
#include "core/translation.h"

namespace {

int Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<int>(SendDlgItemMessageW(dialog, id, message, wParam, lParam));
}

bool IsMultipleSelectionList(HWND dialog, int id) {
    return GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL);
}

// Has to run before the control is hidden or disabled, or the keyboard would stay with a control
// that cannot use it. IsChild covers a focus inside the control, such as the edit field of a combo
// box.
void MoveFocusOff(HWND dialog, HWND control) {
    HWND focus = GetFocus();
    if (focus == control || IsChild(control, focus)) SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
}

}  // namespace

std::wstring GetWindowString(HWND window) {
    // The reported length may exceed the real one, so the count from the second call sets the
    // final size. The + 1 makes room for the terminating zero, which lands on the string's own.
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

std::wstring GetControlText(HWND dialog, int id, std::size_t maxLength) {
    return CutText(GetWindowString(GetDlgItem(dialog, id)), maxLength);
}

void SetControlText(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void FocusControl(HWND dialog, int id) {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

void ShowControl(HWND dialog, int id, bool shown) {
    HWND control = GetDlgItem(dialog, id);
    if (!shown) MoveFocusOff(dialog, control);
    ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void EnableControl(HWND dialog, int id, bool enabled) {
    HWND control = GetDlgItem(dialog, id);
    if (!enabled) MoveFocusOff(dialog, control);
    EnableWindow(control, enabled);
}

void FillComboBox(HWND dialog, int id, const std::vector<std::wstring>& items, int selected) {
    Send(dialog, id, CB_RESETCONTENT);
    for (const std::wstring& item : items) Send(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    Send(dialog, id, CB_SETCURSEL, selected);
}

int GetComboSelection(HWND dialog, int id) { return Send(dialog, id, CB_GETCURSEL); }

void FillListBox(HWND dialog, int id, const std::vector<std::wstring>& rows) {
    HWND list = GetDlgItem(dialog, id);
    // Turning the drawing back on would also show a list that is hidden with its page.
    const bool shown = GetWindowLongW(list, GWL_STYLE) & WS_VISIBLE;
    if (shown) SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, LB_INITSTORAGE, rows.size(), 0);
    // Sent, each row would pass through every hook and subclass, which takes far longer than adding it.
    const auto ownProcedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(list, GCLP_WNDPROC));
    for (const std::wstring& row : rows) {
        CallWindowProcW(ownProcedure, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    if (shown) SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

int GetListSelection(HWND dialog, int id) {
    // An empty list has no row to return, even if a multiple-selection list still reports a caret
    // index.
    if (Send(dialog, id, LB_GETCOUNT) <= 0) return -1;
    return Send(dialog, id, IsMultipleSelectionList(dialog, id) ? LB_GETCARETINDEX : LB_GETCURSEL);
}

std::vector<int> GetSelectedRows(HWND dialog, int id) {
    // A single-selection list answers LB_GETSELCOUNT with -1, which becomes an empty result here.
    std::vector<int> rows(std::max(Send(dialog, id, LB_GETSELCOUNT), 0));
    if (!rows.empty()) Send(dialog, id, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
}

void SelectListRow(HWND dialog, int id, int row) {
    // In a list of 5 rows, row 9 becomes 4. An empty list gives -1 and is left alone; a negative
    // row also changes nothing.
    row = std::min(row, Send(dialog, id, LB_GETCOUNT) - 1);
    if (row < 0) return;
    if (!IsMultipleSelectionList(dialog, id)) {
        Send(dialog, id, LB_SETCURSEL, row);
        return;
    }
    SelectListRows(dialog, id, {row});
}

void SelectListRows(HWND dialog, int id, const std::vector<int>& rows) {
    // Row -1 stands for all rows, so this clears the old selection before the new one is built up.
    Send(dialog, id, LB_SETSEL, FALSE, -1);
    if (rows.empty()) return;
    for (const int row : rows) Send(dialog, id, LB_SETSEL, TRUE, row);
    // A later Shift selection extends from the anchor, so it has to move along with the caret.
    Send(dialog, id, LB_SETANCHORINDEX, rows.front());
    Send(dialog, id, LB_SETCARETINDEX, rows.front());
}

void AddTabs(HWND dialog, int id, const std::vector<const char*>& keys) {
    // Without this, labels lie on a themed page as strips of another colour.
    EnableThemeDialogTexture(dialog, ETDT_ENABLETAB);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<wchar_t*>(Translate(keys[i]));
        Send(dialog, id, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&tab));
    }
}

int GetSelectedTab(HWND dialog, int id) { return Send(dialog, id, TCM_GETCURSEL); }

void ShowTabPage(HWND dialog, const std::vector<std::vector<int>>& pages, int page) {
    // A page of -1 hides them all. An id listed on two pages ends up as the later page leaves it.
    for (int each = 0; each < std::ssize(pages); ++each) {
        for (const int id : pages[each]) ShowControl(dialog, id, each == page);
    }
}

bool IsTabChange(LPARAM notification, int id) {
    const auto* header = reinterpret_cast<const NMHDR*>(notification);
    return header->idFrom == static_cast<UINT_PTR>(id) && header->code == TCN_SELCHANGE;
}
