// What the numbers of a ScheduledEvent mean, and when an event comes round again.
#pragma once

#include <climits>
#include <cstdint>

// Each is stored as its number, which is also its row in the event dialog's box.
enum class ScheduleAction { kPlayback, kRecording, kBoth };
enum class ScheduleSource { kFile, kRadio };
enum class ScheduleRepeat { kOnce, kDaily, kWeekly, kWeekdays, kWeekends, kMonthly };
enum class ScheduleStopAction { kBoth, kPlayback, kRecording };

constexpr int kMillisecondsPerMinute = 60000;
// In minutes: all that a timer can count.
constexpr int kLongestDuration = INT_MAX / kMillisecondsPerMinute;

// The first repetition of `scheduled` that is later than `now`, at the same local clock time. A day that the next
// month lacks rolls over into the month after. Gives `scheduled` back for an event that does not repeat.
std::int64_t FindNextRun(std::int64_t scheduled, ScheduleRepeat repeat, std::int64_t now);
