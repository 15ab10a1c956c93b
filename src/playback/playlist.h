// The playlist, and moving through it. UI thread only.
#pragma once

#include <string>
#include <vector>

// Paths and URLs.
inline std::vector<std::wstring> g_playlist;
// -1: none.
inline int g_currentIndex = -1;
// PlayPlaylistItem is under way, perhaps waiting in a message box. Moving and seeking are ignored meanwhile.
inline bool g_switching = false;

bool HasCurrentEntry();
// Empty when there is none.
std::wstring GetCurrentEntry();
// What is open, which need not be in the playlist; when nothing is, the current entry.
std::wstring GetPlayingEntry();

// Opens that entry or, when it fails, the first of the next nine that opens. Without `play` it stays paused.
// Returns whether one opened.
bool PlayPlaylistItem(int index, bool play);
// Replaces the playlist and plays it from `index`. An empty list leaves playing what plays.
bool PlayEntries(std::vector<std::wstring> entries, int index = 0);

void PlayNextEntry(bool play);
void PlayPreviousEntry();
void JumpPlaylistEntries(int count);

void CycleRepeatMode();
void PlayRecentFile(int index);
