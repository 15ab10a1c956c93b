#include "online/scheduler/schedule.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr std::time_t kHour = 3600;
// Before this, some time zone is still in 1969, which the C library cannot express.
constexpr std::time_t kEarliestTime = 24 * kHour;

// On the night the clocks go forward, a time such as 02:30 does not exist and the event runs an hour later. So that it
// does not stay there, that run is set to this second of its minute; the dialog only ever stores second 0.
constexpr int kPostponedMark = 1;

struct WallTime {
    sys_days date;
    int hour, minute, second;
};

std::tm BreakDown(std::time_t time) {
    const std::tm* local = std::localtime(&time);
    return local ? *local : std::tm{};
}

WallTime ToWallTime(std::time_t time) {
    const std::tm local = BreakDown(time);
    const sys_days date = year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday;
    const bool postponed =
        local.tm_sec == kPostponedMark && local.tm_isdst > 0 && BreakDown(time - kHour).tm_isdst == 0;
    if (postponed) return {date, local.tm_hour - 1, local.tm_min, 0};
    return {date, local.tm_hour, local.tm_min, local.tm_sec};
}

// -1 for a time that the calendar cannot hold.
std::time_t FromWallTime(const WallTime& wall) {
    const year_month_day date(wall.date);
    const auto convert = [&](int daylightSaving) {
        std::tm local{};
        local.tm_year = static_cast<int>(date.year()) - 1900;
        local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
        local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
        local.tm_hour = wall.hour;
        local.tm_min = wall.minute;
        local.tm_sec = wall.second;
        local.tm_isdst = daylightSaving;
        return std::mktime(&local);
    };
    const std::time_t time = convert(-1);
    if (time == -1 || BreakDown(time).tm_hour == wall.hour) return time;
    return convert(0) - wall.second + kPostponedMark;
}

bool IsWeekend(sys_days date) { return weekday(date) == Saturday || weekday(date) == Sunday; }

sys_days Advance(sys_days date, ScheduleRepeat repeat) {
    if (repeat == ScheduleRepeat::kMonthly) return year_month_day(date) + months(1);
    if (repeat == ScheduleRepeat::kWeekly) return date + weeks(1);
    do {
        date += days(1);
    } while (repeat != ScheduleRepeat::kDaily && IsWeekend(date) != (repeat == ScheduleRepeat::kWeekends));
    return date;
}

}  // namespace

std::int64_t FindNextRun(std::int64_t scheduled, ScheduleRepeat repeat, std::int64_t now) {
    if (repeat < ScheduleRepeat::kDaily || repeat > ScheduleRepeat::kMonthly) return scheduled;
    WallTime wall = ToWallTime(std::max<std::time_t>(scheduled, kEarliestTime));
    while (true) {
        wall.date = Advance(wall.date, repeat);
        const std::time_t next = FromWallTime(wall);
        if (next == -1) return scheduled;
        if (next > now) return next;
    }
}
