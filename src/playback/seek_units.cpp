/*
 * Turns an arrow key's direction into a jump by time, by playlist entries or by chapter.
 * g_currentSeekUnit is an index into g_seekUnits or kChapterSeekUnit, which has no row there and
 * must be tested for before the table is read. CycleSeekUnit moves only between units that
 * FindAvailableUnits allows, while SeekByCurrentUnit checks the playlist again, since it may have
 * shrunk after the unit was chosen.
 */
#include "playback/seek_units.h"

#include "core/speech_queue.h"
#include "playback/chapters.h"
#include "playback/playlist.h"
#include "playback/transport.h"
#include "resources/ids.h"

// The order of the rows is the order in which CycleSeekUnit steps, and g_seekUnitEnabled uses the
// same indexes.
const std::array<SeekUnit, kSeekUnitCount> g_seekUnits = {{
    {1, "1 second", IDC_SEEK_1S, false},
    {5, "5 seconds", IDC_SEEK_5S, false},
    {10, "10 seconds", IDC_SEEK_10S, false},
    {30, "30 seconds", IDC_SEEK_30S, false},
    {60, "1 minute", IDC_SEEK_1M, false},
    {300, "5 minutes", IDC_SEEK_5M, false},
    {600, "10 minutes", IDC_SEEK_10M, false},
    {1800, "30 minutes", IDC_SEEK_30M, false},
    {3600, "1 hour", IDC_SEEK_1H, false},
    {1, "1 track", IDC_SEEK_1T, true},
    {5, "5 tracks", IDC_SEEK_5T, true},
    {10, "10 tracks", IDC_SEEK_10T, true},
}};

namespace {

bool HasSeveralEntries() { return g_playlist.size() >= 2; }

std::array<bool, kSeekUnitCount + 1> FindAvailableUnits() {
    std::array<bool, kSeekUnitCount + 1> available{};
    for (int unit = 0; unit < kSeekUnitCount; ++unit) {
        available[unit] = g_seekUnitEnabled[unit] && (!g_seekUnits[unit].tracks || HasSeveralEntries());
    }
    // Chapters depend on the open media as well as on the setting, so this slot can change with
    // each file.
    available[kChapterSeekUnit] = g_chapterSeek && !g_chapters.empty();
    return available;
}

// In seconds: of the current unit or, when that counts entries, of the first enabled one that does not. 0 if none.
double GetSeekAmount() {
    if (!g_seekUnits[g_currentSeekUnit].tracks) return g_seekUnits[g_currentSeekUnit].amount;
    for (int unit = 0; unit < kSeekUnitCount; ++unit) {
        if (g_seekUnitEnabled[unit] && !g_seekUnits[unit].tracks) return g_seekUnits[unit].amount;
    }
    return 0;
}

}  // namespace

void SeekByCurrentUnit(int direction) {
    if (g_currentSeekUnit == kChapterSeekUnit) {
        direction > 0 ? NextChapter() : PreviousChapter();
    } else if (g_seekUnits[g_currentSeekUnit].tracks && HasSeveralEntries()) {
        // For 5 tracks and direction -1 this is a jump of -5 entries.
        JumpPlaylistEntries(direction * static_cast<int>(g_seekUnits[g_currentSeekUnit].amount));
    } else if (const double seconds = GetSeekAmount(); seconds > 0) {
        // Also reached by a track unit when the playlist has fewer than two entries. If 10 seconds
        // is then the first enabled time unit, direction -1 seeks by -10 seconds.
        SeekRelative(direction * seconds);
    }
}

void CycleSeekUnit(int direction) {
    const auto available = FindAvailableUnits();
    // The current unit may have become unavailable since it was chosen, so the starting point is
    // settled before stepping.
    g_currentSeekUnit = KeepEnabledChoice(g_currentSeekUnit, available, kDefaultSeekUnit);
    // Does not wrap around. When no available unit lies in that direction, the current one stays
    // and is spoken again.
    for (int unit = g_currentSeekUnit + direction; unit >= 0 && unit <= kChapterSeekUnit; unit += direction) {
        if (!available[unit]) continue;
        g_currentSeekUnit = unit;
        break;
    }
    SpeakSeekUnit();
}

void SpeakSeekUnit() {
    SpeakTranslated(g_currentSeekUnit == kChapterSeekUnit ? "1 chapter" : g_seekUnits[g_currentSeekUnit].name);
}
