// The dialog for a favourite's name and URL.
#pragma once

#include <windows.h>

#include <string>

#include "core/database.h"

// True once the new favourite is stored. `url` is what the URL field starts with.
bool RunAddStationDialog(HWND owner, const std::wstring& url);
// True on OK: `station` then holds the two texts as typed, neither checked nor stored.
bool RunEditStationDialog(HWND owner, RadioFavorite& station);

void AddPlayingStreamToFavorites();
