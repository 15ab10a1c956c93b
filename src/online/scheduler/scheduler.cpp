#include "online/scheduler/scheduler.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "core/database.h"
#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/speech_queue.h"
#include "core/translation.h"
#include "online/scheduler/schedule.h"
#include "playback/playlist.h"
#include "playback/recording.h"
#include "playback/transport.h"
#include "playback/volume.h"
#include "resources/ids.h"

namespace {

ScheduleStopAction g_scheduleStopAction = ScheduleStopAction::kBoth;
bool g_schedulerMuted = false;

void LiftSchedulerMute() {
    if (std::exchange(g_schedulerMuted, false)) SetMuted(false);
}

// Audio waits at its start. The mute comes first because a video does not wait.
bool OpenSource(const std::wstring& source, bool muted) {
    const bool wasMuted = g_muted;
    if (muted) SetMuted(true);
    g_playlist = {source};
    if (!PlayPlaylistItem(0, false)) {
        SetMuted(wasMuted);
        return false;
    }
    if (muted) {
        g_schedulerMuted = true;
    } else {
        LiftSchedulerMute();
    }
    return true;
}

// The end of an earlier event must not cut this one short, whether or not this one has an end.
void SetStopTimer(const ScheduledEvent& event) {
    KillTimer(g_mainWindow, TIMER_SCHEDULE_STOP);
    if (event.duration <= 0) return;
    g_scheduleStopAction = static_cast<ScheduleStopAction>(event.stop_action);
    SetTimer(g_mainWindow, TIMER_SCHEDULE_STOP, std::min(event.duration, kLongestDuration) * kMillisecondsPerMinute,
             nullptr);
}

void StartEvent(const ScheduledEvent& event) {
    const auto action = static_cast<ScheduleAction>(event.action);
    if (action < ScheduleAction::kPlayback || action > ScheduleAction::kBoth) return;
    if (!OpenSource(event.source_path, action == ScheduleAction::kRecording)) return;
    if (action != ScheduleAction::kPlayback && !g_recording) ToggleRecording();
    if (g_mediaMode == kMediaAudio) StartPlayback();
    SetStopTimer(event);
}

void MarkAsRun(const ScheduledEvent& event) {
    const std::time_t now = std::time(nullptr);
    const auto repeat = static_cast<ScheduleRepeat>(event.repeat_type);
    SetScheduledEventLastRun(event.id, now);
    if (repeat == ScheduleRepeat::kOnce) {
        SetScheduledEventEnabled(event.id, false);
    } else {
        SetScheduledEventTime(event.id, FindNextRun(event.scheduled_time, repeat, now));
    }
}

}  // namespace

std::optional<ScheduledEvent> FindScheduledEvent(int id) {
    for (const ScheduledEvent& event : LoadScheduledEvents()) {
        if (event.id == id) return event;
    }
    return std::nullopt;
}

void StartSchedulerTimer() {
    // A timer may fire a little early.
    constexpr int kMargin = 100;
    SYSTEMTIME now;
    GetSystemTime(&now);
    SetTimer(g_mainWindow, TIMER_SCHEDULER, kMillisecondsPerMinute - now.wSecond * 1000 - now.wMilliseconds + kMargin,
             nullptr);
}

void RunDueScheduledEvents() {
    StartSchedulerTimer();
    if (g_switching || g_opening) return;

    // Nobody may be there to close an error box, and inside an open it would hold up every later event.
    const PostponedMessages boxes;
    for (const ScheduledEvent& event : LoadDueScheduledEvents()) {
        MarkAsRun(event);
        StartEvent(event);
        SpeakWideText(Translate("Scheduled event:") + (L" " + event.name));
    }
}

void EndScheduledEvent() {
    KillTimer(g_mainWindow, TIMER_SCHEDULE_STOP);
    switch (g_scheduleStopAction) {
        case ScheduleStopAction::kBoth:
            StopPlayback();
            StopRecording();
            SpeakTranslated("Scheduled event ended");
            break;
        case ScheduleStopAction::kPlayback:
            StopPlayback();
            SpeakTranslated("Scheduled playback ended");
            break;
        case ScheduleStopAction::kRecording:
            if (!g_recording) break;
            StopRecording();
            SpeakTranslated("Scheduled recording ended");
            break;
    }
    // Last, so that a silent recording does not end with a burst of sound.
    LiftSchedulerMute();
}
