// Ctrl+Up and Ctrl+Down in a list whose order the user chooses.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "core/dialog.h"
#include "core/speech_queue.h"
#include "core/translation.h"

inline bool IsMoveKey(KeyPress press) { return press.Is(VK_UP, MOD_CONTROL) || press.Is(VK_DOWN, MOD_CONTROL); }

// Moves the selected row one step and says where it now stands; an order that could not be stored is not announced.
// `reload` reads `items` from the database again and refills the list.
template <typename Item>
void MoveSelectedRow(HWND dialog, int list, KeyPress press, std::vector<Item>& items,
                     bool (*saveOrder)(const std::vector<Item>&), void (*reload)(HWND)) {
    const int row = GetListSelection(dialog, list);
    const int target = press.key == VK_UP ? row - 1 : row + 1;
    if (row < 0 || target < 0 || std::max(row, target) >= std::ssize(items)) return;

    std::swap(items[row], items[target]);
    const std::wstring announcement =
        items[target].name +
        (target == 0 ? Translate(" moved to top") : Translate(" moved below ") + items[target - 1].name);
    const bool saved = saveOrder(items);
    reload(dialog);
    SelectListRow(dialog, list, saved ? target : row);
    if (saved) SpeakWideText(announcement);
}
