// The Podcasts dialog's search in the podcast directory.
#pragma once

#include <windows.h>

void ClearPodcastSearchResults(HWND dialog);
void RunPodcastSearch(HWND dialog);
// Plays the first episode of its feed.
void PreviewSelectedPodcast(HWND dialog);
void SubscribeToSelectedPodcast(HWND dialog);
