// How far the arrow keys move: by time, by playlist entries or by chapter.
#pragma once

#include <array>

#include "core/settings.h"

struct SeekUnit {
    double amount;     // seconds, or entries
    const char* name;  // a translation key
    int check_box;     // in the Options dialog
    bool tracks;
};

extern const std::array<SeekUnit, kSeekUnitCount> g_seekUnits;

// `direction` is -1 or +1.
void SeekByCurrentUnit(int direction);
void CycleSeekUnit(int direction);
void SpeakSeekUnit();
