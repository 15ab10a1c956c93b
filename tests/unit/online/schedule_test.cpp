/*
 * Checks when a scheduled task runs next, in local clock time and across daylight saving changes.
 * At and Show convert between text and time so that cases can be written as dates, one test taking
 * single steps and the other feeding each result into the next for a year.
 */
#include "online/scheduler/schedule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/text.h"

namespace {

// A zone with daylight saving, set before the C library has settled on the machine's own.
const bool kZoneSet = _putenv_s("TZ", "EST5EDT") == 0;

std::time_t At(const char* text) {
    std::tm local{};
    std::sscanf(text, "%d-%d-%d %d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour, &local.tm_min);
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // Minus one lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string Show(std::time_t time) { return WideToUtf8(FormatLocalTime(time, "%Y-%m-%d %H:%M")); }

TEST(Schedule, EachKindOfRepetitionFindsItsNextDay) {
    using enum ScheduleRepeat;
    const struct {
        ScheduleRepeat repeat;
        const char *scheduled, *now, *next;
    } cases[] = {
        {kDaily, "2027-01-04 09:00", "2027-01-04 09:00", "2027-01-05 09:00"},
        {kDaily, "2027-01-04 09:00", "2027-01-07 08:00", "2027-01-07 09:00"},
        {kWeekly, "2027-01-04 09:00", "2027-01-11 09:00", "2027-01-18 09:00"},
        {kWeekdays, "2027-01-07 23:59", "2027-01-07 23:59", "2027-01-08 23:59"},
        {kWeekdays, "2027-01-08 00:00", "2027-01-08 00:00", "2027-01-11 00:00"},
        {kWeekends, "2027-01-09 09:00", "2027-01-09 09:00", "2027-01-10 09:00"},
        {kWeekends, "2027-01-10 09:00", "2027-01-10 09:00", "2027-01-16 09:00"},
        {kMonthly, "2026-12-15 09:00", "2026-12-15 09:00", "2027-01-15 09:00"},
        {kMonthly, "2027-01-31 09:00", "2027-01-31 09:00", "2027-03-03 09:00"},
        {ScheduleRepeat{9}, "2027-01-04 09:00", "2027-01-07 09:00", "2027-01-04 09:00"},
    };
    // The next run lies strictly after now, so a task due at this minute moves on. Monthly from 31
    // January gives 31 February, which rolls over to 3 March. An unknown repetition returns the
    // scheduled time unchanged.
    for (const auto& [repeat, scheduled, now, next] : cases) {
        EXPECT_EQ(Show(FindNextRun(At(scheduled), repeat, At(now))), next) << scheduled;
    }
    EXPECT_GT(FindNextRun(-5, kDaily, At("2027-01-04 09:00")), At("2027-01-04 09:00"));
}

TEST(Schedule, TheClockTimeSurvivesAYearOfRuns) {
    // Both times are 13:00 UTC if the zone has daylight saving; without it the year below would
    // prove nothing.
    ASSERT_EQ(At("2027-07-01 09:00") % 86400, At("2027-01-01 08:00") % 86400) << "no daylight saving";
    // One night lacks 02:30, and another has 01:30 twice.
    for (const std::string clock : {"09:00", "01:30", "02:30", "03:30"}) {
        std::time_t run = At(("2027-01-01 " + clock).c_str());
        int moved = 0;
        for (int day = 0; day < 365; ++day) {
            // A run moved out of the missing 02:30 must not shift those after it, and a second run
            // in the doubled hour would make the final date fall short.
            run = FindNextRun(run, ScheduleRepeat::kDaily, run);
            moved += !Show(run).ends_with(clock);
        }
        EXPECT_EQ(Show(run), "2028-01-01 " + clock);
        EXPECT_EQ(moved, clock == "02:30" ? 1 : 0) << clock;
    }
    EXPECT_EQ(Show(FindNextRun(At("2027-02-20 09:00"), ScheduleRepeat::kMonthly, At("2027-04-01 00:00"))),
              "2027-04-20 09:00");
}

}  // namespace
