// Reordering a stored list from the keyboard.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "core/dialog.h"
#include "core/speech_queue.h"
#include "core/translation.h"

// Ctrl+Up and Ctrl+Down move the selected row by one place and say where it now stands; other keys give false.
// `items` are the list's rows, each with a `name`. `reload` fills the list from what `save` has stored.
template <typename Item>
bool HandleMoveKey(HWND dialog, int id, KeyPress press, const std::vector<Item>& items,
                   bool (*save)(const std::vector<Item>&), void (*reload)(HWND dialog)) {
    if (!press.Is(VK_UP, MOD_CONTROL) && !press.Is(VK_DOWN, MOD_CONTROL)) return false;
    const int row = GetListSelection(dialog, id);
    const int target = row + (press.key == VK_UP ? -1 : 1);
    if (std::min(row, target) < 0 || std::max(row, target) >= std::ssize(items)) return true;

    std::vector<Item> moved = items;
    std::swap(moved[row], moved[target]);
    if (!save(moved)) {
        SpeakTranslated("Failed to save the order");
        return true;
    }
    reload(dialog);
    SelectListRow(dialog, id, target);
    const std::wstring& name = moved[target].name;
    SpeakWideText(target == 0 ? name + Translate(" moved to top")
                              : name + Translate(" moved below ") + moved[target - 1].name);
    return true;
}
