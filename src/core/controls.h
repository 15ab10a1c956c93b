// Typed access to a dialog's controls by their ids. Rows count from 0, and -1 is none.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

std::wstring GetWindowString(HWND window);
std::wstring GetControlText(HWND dialog, int id, std::size_t maxLength = SIZE_MAX);
void SetControlText(HWND dialog, int id, const std::wstring& text);

bool IsChecked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);

// As Tab would: an edit field's text is selected, and the default button follows.
void FocusControl(HWND dialog, int id);
// When the control had the focus and goes, the focus moves on to the next one.
void ShowControl(HWND dialog, int id, bool shown);
void EnableControl(HWND dialog, int id, bool enabled);

void FillComboBox(HWND dialog, int id, const std::vector<std::wstring>& items, int selected);
int GetComboSelection(HWND dialog, int id);

// Replaces the rows, with one repaint. Nothing is selected afterwards.
void FillListBox(HWND dialog, int id, const std::vector<std::wstring>& rows);
// The selected row of a single-selection list; of a multiple-selection list, the row with the focus.
int GetListSelection(HWND dialog, int id);
// Of a multiple-selection list, in ascending order.
std::vector<int> GetSelectedRows(HWND dialog, int id);
// Makes a row the only selected one and the focused one. A row past the end means the last.
void SelectListRow(HWND dialog, int id, int row);
// In a multiple-selection list. The first of them gets the focus.
void SelectListRows(HWND dialog, int id, const std::vector<int>& rows);

// The element that belongs to the list's selected row, or null.
template <typename Item>
Item* GetSelectedItem(HWND dialog, int id, std::vector<Item>& items) {
    const int row = GetListSelection(dialog, id);
    return row >= 0 && row < std::ssize(items) ? &items[row] : nullptr;
}

// The texts are translated.
void AddTabs(HWND dialog, int id, const std::vector<const char*>& keys);
int GetSelectedTab(HWND dialog, int id);
// `pages` holds the ids of each page's controls: those of `page` are shown, the others hidden.
void ShowTabPage(HWND dialog, const std::vector<std::vector<int>>& pages, int page);
// Whether the lParam of a WM_NOTIFY says that this tab control has changed its page.
bool IsTabChange(LPARAM notification, int id);
