// The chapters of what plays.
#pragma once

#include <vector>

#include "platform/sound/sound.h"
#include "playback/chapter.h"

inline std::vector<Chapter> g_chapters;

// For the entry that is about to open: they take the place of its own, and never reach another entry.
void SetExternalChapters(std::vector<Chapter> chapters);
// Channel 0 has no chapters of its own.
void LoadChapters(SoundHandle channel);

// Each seeks and says where to. False when there is nowhere to go.
bool NextChapter();
bool PreviousChapter();
