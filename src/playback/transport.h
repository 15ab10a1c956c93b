// Play, pause, stop and seek, for whatever is open. UI thread only.
#pragma once

#include <cstdint>

// While it plays already, the entry starts again.
void StartPlayback();
void PausePlayback();
// A live stream cannot wait, so it is stopped instead.
void TogglePlayPause();
void StopPlayback();

void SeekRelative(double seconds);
void SeekTo(double seconds);
// In seconds; 0 when nothing is open.
double GetPlaybackPosition();
double GetPlaybackLength();

// For WM_VIDEO_ENDED.
void OnVideoEnded(std::int64_t entryId, bool failed);
