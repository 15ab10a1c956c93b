// The Favorites page of the Internet Radio dialog.
#pragma once

#include <windows.h>

#include <string>

void InitFavoritesPage(HWND dialog);
void LoadFavoritesList(HWND dialog);

void PlaySelectedFavorite(HWND dialog);
void AddFavorite(HWND dialog);
void ImportFavorites(HWND dialog);
void ExportFavorites(HWND dialog);

// Says so once it is on the clipboard.
void CopyStationUrl(HWND dialog, const std::wstring& url);
