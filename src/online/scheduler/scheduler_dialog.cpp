/*
 * Shows the stored events in a modal list, where they can be added, edited, switched on or off and
 * deleted. The rows come from a snapshot of the database. To change an event, the code takes only
 * its id from the snapshot, reads the event afresh, stores the change and then refills the list.
 */
#include "online/scheduler/scheduler_dialog.h"

#include <optional>

#include "core/controls.h"
#include "core/database.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/speech_queue.h"
#include "core/window_translation.h"
#include "online/scheduler/event_dialog.h"
#include "online/scheduler/scheduler.h"
#include "resources/scheduler_ids.h"

namespace {

// The list box is filled from this in the same order, so that a selected row can be traced back to
// its event. Replace the two together.
std::vector<ScheduledEvent> g_scheduledEvents;

void LoadScheduledEventsList(HWND dialog) {
    g_scheduledEvents = LoadScheduledEvents();
    std::vector<std::wstring> rows;
    for (const ScheduledEvent& event : g_scheduledEvents) rows.push_back(event.display_text);
    FillListBox(dialog, IDC_SCHEDULER_EVENTS, rows);
}

// The row is read first, because refilling replaces the rows. After row 2 of five is deleted, row
// 2 is the event that used to follow it.
void ReloadAtSameRow(HWND dialog) {
    const int row = GetListSelection(dialog, IDC_SCHEDULER_EVENTS);
    LoadScheduledEventsList(dialog);
    SelectListRow(dialog, IDC_SCHEDULER_EVENTS, row);
}

// Empty when no row is selected, and also when the event has gone from the database since the list
// was filled.
std::optional<ScheduledEvent> LoadSelectedEvent(HWND dialog) {
    const ScheduledEvent* listed = GetSelectedItem(dialog, IDC_SCHEDULER_EVENTS, g_scheduledEvents);
    return listed ? FindScheduledEvent(listed->id) : std::nullopt;
}

void AddEvent(HWND dialog) {
    if (!RunAddEventDialog(dialog)) return;
    LoadScheduledEventsList(dialog);
    SpeakTranslated("Schedule added");
}

void EditSelectedEvent(HWND dialog) {
    const auto event = LoadSelectedEvent(dialog);
    if (!event) return SpeakTranslated("No schedule selected");
    if (!RunEditEventDialog(dialog, *event)) return;
    ReloadAtSameRow(dialog);
    SpeakTranslated("Schedule updated");
}

void ToggleSelectedEvent(HWND dialog) {
    const auto event = LoadSelectedEvent(dialog);
    if (!event || !SetScheduledEventEnabled(event->id, !event->enabled)) return;
    // `event` is a copy from before the change, so the words are the reverse of its state: one
    // that was enabled has just been disabled.
    SpeakTranslated(event->enabled ? "Disabled" : "Enabled");
    ReloadAtSameRow(dialog);
}

void DeleteSelectedEvent(HWND dialog) {
    const auto event = LoadSelectedEvent(dialog);
    if (!event || !DeleteScheduledEvent(event->id)) return;
    SpeakTranslated("Schedule removed");
    ReloadAtSameRow(dialog);
}

// Both keys count as handled even if no event is selected.
bool ScheduledEventsListProc(HWND dialog, KeyPress press) {
    if (press.key == VK_RETURN) ToggleSelectedEvent(dialog);
    if (press.key == VK_DELETE) DeleteSelectedEvent(dialog);
    return press.key == VK_RETURN || press.key == VK_DELETE;
}

void InitSchedulerDialog(HWND dialog) {
    TranslateDialog(dialog);
    MakeResizable(dialog, {300, 200},
                  {{IDC_SCHEDULER_LABEL, 0, 0, 100, 0},
                   {IDC_SCHEDULER_EVENTS, 0, 0, 100, 100},
                   {IDC_SCHEDULER_ADD, 0, 100, 0, 0},
                   {IDC_SCHEDULER_EDIT, 0, 100, 0, 0},
                   {IDCANCEL, 100, 100, 0, 0}});
    HandleControlKeys(dialog, IDC_SCHEDULER_EVENTS, ScheduledEventsListProc);
    LoadScheduledEventsList(dialog);
    // Needs the rows, so it comes after the loading.
    SelectListRow(dialog, IDC_SCHEDULER_EVENTS, 0);
    FocusControl(dialog, IDC_SCHEDULER_EVENTS);
}

constexpr DialogCommand kCommands[] = {
    {IDC_SCHEDULER_EVENTS, LBN_DBLCLK, ToggleSelectedEvent},
    {IDC_SCHEDULER_ADD, BN_CLICKED, AddEvent},
    {IDC_SCHEDULER_EDIT, BN_CLICKED, EditSelectedEvent},
};

INT_PTR CALLBACK SchedulerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) InitSchedulerDialog(dialog);
    // WM_INITDIALOG gets FALSE, which keeps Windows from moving the focus away from the list.
    return message == WM_COMMAND && RunDialogCommand(dialog, wParam, kCommands);
}

}  // namespace

void ShowSchedulerDialog() { RunModalDialog(IDD_SCHEDULER, g_mainWindow, SchedulerDialogProc); }
