// Plays and records at set times, driven by two timers of the main window. UI thread only.
#pragma once

// Sets TIMER_SCHEDULER for the turn of the minute, so that an event at 09:00 gets the start of the programme.
void StartSchedulerTimer();
// For TIMER_SCHEDULER.
void RunDueScheduledEvents();
// For TIMER_SCHEDULE_STOP.
void EndScheduledEvent();
