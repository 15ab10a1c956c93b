// A second start hands its files to the instance that runs already.
#pragma once

#include <windows.h>

// True when another instance has taken over, and this process is to end.
bool HandOverToRunningInstance();

// Appends the files, and the entries of the playlist files, that the command line names.
void AddCommandLineFiles();
// Plays them. Files that are handed over during the next moment belong to the same selection, and join them.
void PlayCommandLineFiles();

// For WM_COPYDATA. Paths gather until they stop coming, and then replace the playlist.
void ReceiveForwardedPath(const COPYDATASTRUCT* record);
// For TIMER_BATCH_OPEN.
void OpenPendingFiles();
