#pragma once

void ShowPlaylistManager();
// Lets the window, if it is open, follow the entry that has begun to play.
void NotifyPlaylistChanged();
