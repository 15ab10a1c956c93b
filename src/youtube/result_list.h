// The YouTube dialog's list, and the search that fills it page by page. UI thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "youtube/results.h"

// Forgets the search, and any page of it that is still on its way.
void ForgetYouTubeResults();
// Also enables Load More while there is more.
void FillYouTubeResultsList(HWND dialog);
std::optional<YouTubeResult> GetSelectedYouTubeResult(HWND dialog);

// These fill a list that has been emptied, block meanwhile, and say how it went.
void ListYouTubeSearch(HWND dialog, const std::wstring& query);
void ListYouTubePlaylist(HWND dialog, const std::wstring& playlistId);

// For the button; it blocks.
void LoadMoreYouTubeResults(HWND dialog);
// The last row, once selected, has the next page loaded in the background.
void OnYouTubeSelectionChanged(HWND dialog);
// For WM_YOUTUBE_MORE_LOADED.
void OnYouTubeMoreLoaded(HWND dialog, LPARAM posted);
