// Changes to a playlist. `current` follows the entry that it names, and becomes -1 when that entry goes.
// `rows` are valid positions in ascending order.
#pragma once

#include <string>
#include <vector>

void RemoveEntries(std::vector<std::wstring>& entries, int& current, const std::vector<int>& rows);
void InsertEntries(std::vector<std::wstring>& entries, int& current, int position,
                   const std::vector<std::wstring>& added);
// Moves each row one place up (-1) or down (+1). False, with nothing changed, when one of them is at that end.
bool MoveEntries(std::vector<std::wstring>& entries, int& current, std::vector<int> rows, int direction);

// The bytes of an M3U file that reads back as these entries.
std::string FormatM3uPlaylist(const std::vector<std::wstring>& entries);
