/*
 * Edits one scheduled event in a modal dialog, working on a copy so that the caller's event stays
 * as it was. Opening fills the controls from the copy, and OK reads them back, checks them and
 * stores the result. The dialog closes only once storing has worked; a missing field or a failed
 * store leaves it open with the user's input. List boxes are tied to the event by row number, so
 * the order of their rows is part of the data.
 */
#include "online/scheduler/event_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <ctime>

#include "core/controls.h"
#include "core/dialog.h"
#include "core/file_dialogs.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "online/scheduler/schedule.h"
#include "online/scheduler/scheduler.h"
#include "playback/playlist.h"
#include "resources/scheduler_ids.h"

namespace {

constexpr wchar_t kAudioPatterns[] =
    L"*.mp3;*.wav;*.ogg;*.oga;*.flac;*.m4a;*.m4b;*.wma;*.aac;*.opus;*.aiff;*.ape;*.wv;*.mid;*.midi";

// The state behind the dialog. The favourites are loaded once, when the form is built, so that a
// row in the station box still matches the same index when OK is pressed.
struct EventForm {
    ScheduledEvent event;
    bool is_new;
    std::vector<RadioFavorite> stations = LoadRadioFavorites();
};

// A box whose row number is the value of a field.
struct Choice {
    int id;
    int ScheduledEvent::*field;
    std::vector<const char*> keys;
};

// The order of the keys gives the stored values: "Weekly" is row 2 and is stored as 2. Moving a
// key, or adding one before the end, would change the meaning of events already stored.
const Choice kChoices[] = {
    {IDC_EVENT_ACTION, &ScheduledEvent::action, {"Playback", "Recording", "Both"}},
    {IDC_EVENT_SOURCE, &ScheduledEvent::source_type, {"File", "Radio"}},
    {IDC_EVENT_REPEAT, &ScheduledEvent::repeat_type, {"Once", "Daily", "Weekly", "Weekdays", "Weekends", "Monthly"}},
    {IDC_EVENT_STOP, &ScheduledEvent::stop_action, {"Both", "Playback only", "Recording only"}},
};

bool IsRadioChosen(HWND dialog) {
    return static_cast<ScheduleSource>(GetComboSelection(dialog, IDC_EVENT_SOURCE)) == ScheduleSource::kRadio;
}

void ShowScheduleSourceControls(HWND dialog) {
    ShowTabPage(
        dialog,
        {{IDC_EVENT_FILE_LABEL, IDC_EVENT_FILE, IDC_EVENT_BROWSE}, {IDC_EVENT_STATION_LABEL, IDC_EVENT_STATION}},
        IsRadioChosen(dialog) ? 1 : 0);
}

// Shows a time in the two pickers as local time. Both get the full date and time, though each is
// read for its own half only. A time that cannot be converted leaves them as they were.
void SetPickedTime(HWND dialog, std::time_t time) {
    const std::tm* local = std::localtime(&time);
    if (!local) return;
    SYSTEMTIME picked{};
    picked.wYear = static_cast<WORD>(local->tm_year + 1900);
    picked.wMonth = static_cast<WORD>(local->tm_mon + 1);
    picked.wDay = static_cast<WORD>(local->tm_mday);
    picked.wHour = static_cast<WORD>(local->tm_hour);
    picked.wMinute = static_cast<WORD>(local->tm_min);
    for (const int id : {IDC_EVENT_DATE, IDC_EVENT_TIME}) {
        DateTime_SetSystemtime(GetDlgItem(dialog, id), GDT_VALID, &picked);
    }
}

// Joins the day of one picker with the hour and minute of the other. The seconds stay 0, which the
// schedule code counts on, as it uses second 1 as a mark of its own. A pick of 5 March 2024, 14:30
// gives tm_year 124 and tm_mon 2.
std::time_t GetPickedTime(HWND dialog) {
    SYSTEMTIME date{};
    SYSTEMTIME time{};
    DateTime_GetSystemtime(GetDlgItem(dialog, IDC_EVENT_DATE), &date);
    DateTime_GetSystemtime(GetDlgItem(dialog, IDC_EVENT_TIME), &time);
    std::tm local{};
    local.tm_year = date.wYear - 1900;
    local.tm_mon = date.wMonth - 1;
    local.tm_mday = date.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    // Lets mktime find out whether daylight saving applies on that day; a fixed 0 would move
    // summer times by an hour in zones that observe it.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void FillStations(HWND dialog, const EventForm& form) {
    std::vector<std::wstring> names;
    int selected = 0;
    for (const RadioFavorite& station : form.stations) {
        // The size before the push is the row this station is about to get. An id that matches no
        // favourite leaves the first row selected.
        if (station.id == form.event.radio_station_id) selected = static_cast<int>(names.size());
        names.push_back(station.name);
    }
    FillComboBox(dialog, IDC_EVENT_STATION, names, selected);
}

void InitEventDialog(HWND dialog, const EventForm& form) {
    const ScheduledEvent& event = form.event;
    TranslateDialog(dialog);
    if (!form.is_new) SetWindowTextW(dialog, Translate("Edit Scheduled Event"));
    SetControlText(dialog, IDC_EVENT_NAME, event.name);
    for (const Choice& choice : kChoices) {
        std::vector<std::wstring> items;
        for (const char* key : choice.keys) items.push_back(Translate(key));
        FillComboBox(dialog, choice.id, items, event.*choice.field);
    }
    // Comes after the loop above, because the test reads the source box that the loop fills. For a
    // radio event the path is the station's URL, which does not belong in the file field.
    if (!IsRadioChosen(dialog)) SetControlText(dialog, IDC_EVENT_FILE, event.source_path);
    FillStations(dialog, form);
    SetPickedTime(dialog, event.scheduled_time);
    SetControlText(dialog, IDC_EVENT_DURATION, std::to_wstring(event.duration));
    SetChecked(dialog, IDC_EVENT_ENABLED, event.enabled);
    ShowScheduleSourceControls(dialog);
    FocusControl(dialog, IDC_EVENT_NAME);
}

void BrowseForFile(HWND dialog) {
    const std::wstring path = ChooseFileToOpen({dialog,
                                                {{L"All Supported", kAudioPatterns}, {L"All Files (*.*)", L"*.*"}},
                                                Translate("Select Audio File"),
                                                GetControlText(dialog, IDC_EVENT_FILE)});
    // An empty path means that nothing was chosen, and the field keeps its text.
    if (!path.empty()) SetControlText(dialog, IDC_EVENT_FILE, path);
}

bool Refuse(HWND dialog, int id, const char* reason) { return RefuseField(dialog, id, reason, "Add Schedule"); }

// Fills the id and the path together, so that they cannot disagree. A station gives its id and
// URL; a file sets the id to 0, which drops the station of an event that was switched from radio
// to file.
bool ReadSource(HWND dialog, EventForm& form) {
    if (IsRadioChosen(dialog)) {
        const int row = GetComboSelection(dialog, IDC_EVENT_STATION);
        // No row is selected when there are no favourites, and a negative row must not reach the
        // index below.
        if (row < 0) return Refuse(dialog, IDC_EVENT_STATION, "Please select a radio station.");
        form.event.radio_station_id = form.stations[row].id;
        form.event.source_path = form.stations[row].url;
        return true;
    }
    form.event.radio_station_id = 0;
    form.event.source_path = GetControlText(dialog, IDC_EVENT_FILE);
    return !form.event.source_path.empty() || Refuse(dialog, IDC_EVENT_FILE, "Please select a file.");
}

// Minutes, 0 for no limit and for what is no number; a number too large for the timer is the longest it allows.
int ReadDuration(HWND dialog) {
    const std::wstring text = GetControlText(dialog, IDC_EVENT_DURATION);
    const std::wstring_view digits = Trim(text);
    // Only digits pass, so " 90 " gives 90 while "-5", "1.5" and "2h" give 0.
    if (digits.empty() || !std::ranges::all_of(digits, [](wchar_t c) { return c >= L'0' && c <= L'9'; })) return 0;
    return std::min(ParseInt(std::wstring(digits)), kLongestDuration);
}

// False, once the user has been told, when something is missing.
bool ReadEvent(HWND dialog, EventForm& form) {
    ScheduledEvent& event = form.event;
    event.name = GetControlText(dialog, IDC_EVENT_NAME, 255);
    if (event.name.empty()) return Refuse(dialog, IDC_EVENT_NAME, "Please enter a name.");
    for (const Choice& choice : kChoices) event.*choice.field = GetComboSelection(dialog, choice.id);
    event.scheduled_time = GetPickedTime(dialog);
    event.enabled = IsChecked(dialog, IDC_EVENT_ENABLED);
    event.duration = ReadDuration(dialog);
    return ReadSource(dialog, form);
}

// A time that is not after the last run is never due, and would silence a repeating event for good.
bool UpdateEvent(ScheduledEvent event) {
    // Take a daily event that ran today at 08:00 and is edited at noon with its time left alone:
    // 08:00 is not after the last run, so tomorrow at 08:00 is stored. FindNextRun hands back the
    // time of an event without repetition unchanged.
    if (const auto stored = FindScheduledEvent(event.id); stored && event.scheduled_time <= stored->last_run) {
        const auto repeat = static_cast<ScheduleRepeat>(event.repeat_type);
        event.scheduled_time = FindNextRun(event.scheduled_time, repeat, std::time(nullptr));
    }
    return UpdateScheduledEvent(event);
}

void StoreEvent(HWND dialog) {
    EventForm& form = *GetDialogState<EventForm>(dialog);
    if (!ReadEvent(dialog, form)) return;
    // Adding reports failure by a negative number, updating by false. Either way the dialog stays
    // open after the message, so the input is not lost.
    if (form.is_new ? AddScheduledEvent(form.event) >= 0 : UpdateEvent(form.event)) {
        EndDialog(dialog, IDOK);
    } else if (form.is_new) {
        ShowMessage(dialog, Translate("Failed to add scheduled event."), Translate("Add Schedule"), MB_ICONERROR);
    } else {
        ShowMessage(dialog, Translate("Failed to update scheduled event."), Translate("Edit Schedule"), MB_ICONERROR);
    }
}

// The handlers receive nothing but the dialog, which is why StoreEvent fetches the form from the
// dialog state.
constexpr DialogCommand kCommands[] = {
    {IDC_EVENT_SOURCE, CBN_SELCHANGE, ShowScheduleSourceControls},
    {IDC_EVENT_BROWSE, BN_CLICKED, BrowseForFile},
    {IDOK, BN_CLICKED, StoreEvent},
};

INT_PTR CALLBACK ScheduledEventDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* form = GetDialogState<EventForm>(dialog, message, lParam);
    // The form is used only here, when the message has just brought its pointer; earlier messages
    // come without one.
    if (message == WM_INITDIALOG) InitEventDialog(dialog, *form);
    return message == WM_COMMAND && RunDialogCommand(dialog, wParam, kCommands);
}

bool RunEventDialog(HWND owner, EventForm form) {
    // The date and time picker classes must be registered before the dialog is created, since a
    // dialog with a control of an unknown class fails to open.
    const INITCOMMONCONTROLSEX pickers = {sizeof pickers, ICC_DATE_CLASSES};
    InitCommonControlsEx(&pickers);
    // The form is this function's own copy and lives until the modal call returns, so the dialog
    // can hold a plain pointer to it.
    return RunModalDialog(IDD_EVENT, owner, ScheduledEventDialogProc, &form) == IDOK;
}

}  // namespace

bool RunAddEventDialog(HWND owner) {
    constexpr std::time_t kOneHour = 3600;
    ScheduledEvent event;
    // A new event starts an hour from now, so that accepting the suggested time does not give one
    // that has already passed.
    event.scheduled_time = std::time(nullptr) + kOneHour;
    event.source_path = GetCurrentEntry();
    // The stations are not listed here, so their initializer runs and loads the favourites.
    return RunEventDialog(owner, {event, true});
}

bool RunEditEventDialog(HWND owner, const ScheduledEvent& event) { return RunEventDialog(owner, {event, false}); }
