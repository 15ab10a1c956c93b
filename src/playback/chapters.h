// The chapters of what plays.
#pragma once

#include <string>
#include <vector>

#include "platform/sound/sound.h"
#include "playback/chapter.h"

inline std::vector<Chapter> g_chapters;

// For the entry that is about to open: they take the place of its own, and never reach another entry.
void SetExternalChapters(std::vector<Chapter> chapters);
// Channel 0 has no chapters of its own.
void LoadChapters(SoundHandle channel);
// The chapters that a file's own tags hold, open or not; g_chapters stays as it is.
std::vector<Chapter> ReadFileChapters(const std::wstring& path);

// Each seeks and says where to. False when there is nowhere to go.
bool NextChapter();
bool PreviousChapter();
