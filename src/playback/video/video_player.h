// The video player: created at the first video and kept until exit. UI thread only; without a player nothing happens.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The player draws into `window`. True as well when it exists already.
bool CreateVideoPlayer(HWND window);
void ShutdownVideo();

// Only starts the loading. WM_VIDEO_ENDED follows at the end, or when the video turns out not to play: its wParam is
// for IsCurrentVideo, and its lParam is 1 for a failure.
bool LoadVideoFile(const std::wstring& pathOrUrl);
// False for a message about a video that has been stopped or replaced since.
bool IsCurrentVideo(std::int64_t entryId);

void PauseVideo();
void ResumeVideo();
void ToggleVideoPause();
void StopVideo();
void SeekVideoRelative(double seconds);
// A video that is still loading goes there once it has loaded.
void SeekVideoTo(double seconds);
void SetVideoVolume(float volume);
void SetVideoMute(bool muted);
void SetVideoAudioOnly(bool audioOnly);

// In seconds, as last reported by the player.
double GetVideoPosition();
double GetVideoDuration();
bool IsVideoPaused();
bool IsVideoPlaying();
// Empty until the video has loaded.
std::wstring GetVideoTitle();
