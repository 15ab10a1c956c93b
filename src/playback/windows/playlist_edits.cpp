/*
 * Edits a list of entries together with the index of the current one, and turns entries into M3U
 * text. No state is kept between calls, and positions are taken as valid; MoveEntries alone tests
 * for the ends.
 */
#include "playback/windows/playlist_edits.h"

#include <algorithm>

#include "core/text.h"

// The binary search needs `rows` in ascending order. Removing rows 0 and 2 of five with `current`
// at 3 leaves three entries and `current` at 1.
void RemoveEntries(std::vector<std::wstring>& entries, int& current, const std::vector<int>& rows) {
    std::vector<std::wstring> kept;
    int newCurrent = -1;
    for (int row = 0; row < std::ssize(entries); ++row) {
        if (std::ranges::binary_search(rows, row)) continue;
        if (row == current) newCurrent = static_cast<int>(kept.size());
        kept.push_back(std::move(entries[row]));
    }
    entries = std::move(kept);
    current = newCurrent;
}

void InsertEntries(std::vector<std::wstring>& entries, int& current, int position,
                   const std::vector<std::wstring>& added) {
    entries.insert(entries.begin() + position, added.begin(), added.end());
    // An insertion at the current entry's own place pushes it back: two entries added at 2 move
    // `current` from 2 to 4, while added at 3 they leave it.
    if (current >= position) current += static_cast<int>(added.size());
}

bool MoveEntries(std::vector<std::wstring>& entries, int& current, std::vector<int> rows, int direction) {
    // The row in front goes first, to make room for the next.
    if (direction > 0) std::ranges::reverse(rows);
    // The front row is now the one nearest the end in the direction of the move, so testing it
    // covers the others before anything is swapped.
    if (rows.empty() || rows.front() + direction < 0 || rows.front() + direction >= std::ssize(entries)) return false;
    for (const int row : rows) {
        const int target = row + direction;
        std::swap(entries[row], entries[target]);
        // Exchanges the two indices: for row 3 and target 2, a `current` of 3 becomes 2 and a
        // `current` of 2 becomes 3.
        if (current == row || current == target) current = row + target - current;
    }
    return true;
}

std::string FormatM3uPlaylist(const std::vector<std::wstring>& entries) {
    std::string bytes = std::string(kUtf8Mark) + "#EXTM3U\r\n";
    for (const std::wstring& entry : entries) bytes += WideToUtf8(entry) + "\r\n";
    return bytes;
}
