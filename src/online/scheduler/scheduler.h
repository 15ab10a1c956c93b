// Plays and records at set times, driven by two timers of the main window. UI thread only.
#pragma once

#include <optional>

#include "core/database.h"

// As it is stored now: the timer also runs events while their dialogs are open.
std::optional<ScheduledEvent> FindScheduledEvent(int id);

// Sets TIMER_SCHEDULER for the turn of the minute, so that an event at 09:00 gets the start of the programme.
void StartSchedulerTimer();
// For TIMER_SCHEDULER.
void RunDueScheduledEvents();
// For TIMER_SCHEDULE_STOP.
void EndScheduledEvent();
