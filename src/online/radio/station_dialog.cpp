/*
 * Runs one dialog for two jobs, adding a favourite and editing one. A small table for each job
 * gives the caption and the function that OK calls, and both dialog procedures pass their table to
 * the same handler. The caller's favourite travels as the dialog state: it fills the two fields on
 * opening, and OK reads them back into it. Adding stores the favourite while the dialog is still
 * open, so that a refusal can be corrected there, whereas editing leaves checking and storing to
 * the caller.
 */
#include "online/radio/station_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "playback/playlist.h"
#include "resources/radio_ids.h"

namespace {

// What tells the adding form from the editing one.
struct StationForm {
    const char* caption;
    bool (*accept)(HWND dialog, RadioFavorite& station);  // false keeps the dialog open
};

// Reads both fields, then checks the name before the URL, so with both empty the user hears about
// the name. A negative result from storing means failure, and false then keeps the typed texts on
// screen for another try.
bool StoreNewStation(HWND dialog, RadioFavorite& station) {
    station.name = GetControlText(dialog, IDC_STATION_NAME, 255);
    station.url = GetControlText(dialog, IDC_STATION_URL, 511);
    if (station.name.empty())
        return RefuseField(dialog, IDC_STATION_NAME, "Please enter a station name.", "Add Station");
    if (station.url.empty()) return RefuseField(dialog, IDC_STATION_URL, "Please enter a stream URL.", "Add Station");
    if (AddRadioFavorite(station.name, station.url) >= 0) return true;
    ShowMessage(dialog, Translate("Failed to add station."), Translate("Add Station"), MB_ICONERROR);
    return false;
}

bool TakeEditedStation(HWND dialog, RadioFavorite& station) {
    station.name = GetControlText(dialog, IDC_STATION_NAME, 511);
    station.url = GetControlText(dialog, IDC_STATION_URL, 4095);
    return true;
}

constexpr StationForm kAddForm{"Add Radio Station", StoreNewStation};
constexpr StationForm kEditForm{"Edit Station", TakeEditedStation};

// The state of both forms is the favourite that they fill.
INT_PTR HandleStationForm(const StationForm& form, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows sends a dialog some messages, such as WM_SETFONT, before WM_INITDIALOG brings the
    // pointer, so the favourite is touched only inside the two branches below.
    auto* station = GetDialogState<RadioFavorite>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        TranslateDialog(dialog);
        SetWindowTextW(dialog, Translate(form.caption));
        SetControlText(dialog, IDC_STATION_NAME, station->name);
        SetControlText(dialog, IDC_STATION_URL, station->url);
        FocusControl(dialog, IDC_STATION_NAME);
    } else if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        // Cancel skips the accept function, so an edited favourite keeps its old texts. The id
        // given here is what the callers compare with IDOK.
        if (id == IDCANCEL || (id == IDOK && form.accept(dialog, *station))) EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK AddStationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HandleStationForm(kAddForm, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK EditStationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HandleStationForm(kEditForm, dialog, message, wParam, lParam);
}

}  // namespace

bool RunAddStationDialog(HWND owner, const std::wstring& url) {
    RadioFavorite station{};
    station.url = url;
    return RunModalDialog(IDD_STATION, owner, AddStationDialogProc, &station) == IDOK;
}

bool RunEditStationDialog(HWND owner, RadioFavorite& station) {
    return RunModalDialog(IDD_STATION, owner, EditStationDialogProc, &station) == IDOK;
}

void AddPlayingStreamToFavorites() {
    const std::wstring entry = GetCurrentEntry();
    if (entry.empty()) return SpeakTranslated("No stream playing");
    if (!IsStreamUrl(entry)) return SpeakTranslated("Not a stream");
    // A URL that differs from a stored one only in case counts as the same stream, and no dialog
    // opens for it.
    for (const RadioFavorite& favorite : LoadRadioFavorites()) {
        if (EqualsIgnoringCase(favorite.url, entry)) return SpeakTranslated("Stream already in favorites");
    }
    if (RunAddStationDialog(g_mainWindow, entry)) SpeakTranslated("Station added");
}
