// The ways in which the user fills the playlist from the file system.
#pragma once

#include <string>
#include <vector>

// Replaces the playlist and plays it. With LoadFolder on, a single file plays among those of its folder.
void PlayFiles(std::vector<std::wstring> entries);

void ShowOpenFileDialog();
void AddFolderToPlaylist();
// The files, folders and URLs that the clipboard holds.
std::vector<std::wstring> PasteFromClipboard();
