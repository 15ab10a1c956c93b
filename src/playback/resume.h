// Going on where the listener stopped: in each long file, and with the whole playlist from one run to the next.
#pragma once

#include <string>

// Both are about the audio that is open, and only when it is as long as the settings ask.
double GetResumePosition(const std::wstring& path);
void SaveResumePosition(const std::wstring& path);

void SavePlaybackState();
void RestorePlaybackState();

// Marks the present position of what is open, and says so.
void BookmarkPosition();
