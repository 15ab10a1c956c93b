/*
 * Runs the modal Options dialog, whose pages all lie in one template and are shown one at a time.
 * Opening it fills the controls from the settings and shows the first page, and a change of tab
 * shows another. The controls of the option table wait for OK, which takes them, saves the
 * settings and closes the dialog. Loading an impulse response and resetting the list order act at
 * once, so Cancel does not undo them.
 */
#include "shell/options/options_dialog.h"

#include <commctrl.h>
#include <shlobj.h>

#include "core/controls.h"
#include "core/database.h"
#include "core/dialog.h"
#include "core/file_dialogs.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "effects/convolution_reverb.h"
#include "resources/options_ids.h"
#include "shell/options/hotkeys_page.h"
#include "shell/options/option_table.h"

namespace {

// A page owns the controls from its first one up to the first one of the next page, in the order
// of the template. The name is the text of its tab.
struct Page {
    const char* name;
    int first_control;
};

// In the order of the template.
constexpr Page kPages[] = {
    {"Playback", IDC_PLAYBACK_PAGE},   {"Recording", IDC_RECORDING_PAGE},
    {"Downloads", IDC_DOWNLOADS_PAGE}, {"Speech", IDC_SPEECH_PAGE},
    {"Movement", IDC_MOVEMENT_PAGE},   {"Global Hotkeys", IDC_HOTKEYS_ENABLED},
    {"Effects", IDC_EFFECTS_PAGE},     {"Advanced", IDC_ADVANCED_PAGE},
    {"YouTube", IDC_YOUTUBE_PAGE},     {"SoundTouch", IDC_SOUNDTOUCH_PAGE},
    {"Speedy", IDC_SPEEDY_PAGE},       {"Signalsmith", IDC_SIGNALSMITH_PAGE},
    {"MIDI", IDC_MIDI_PAGE},
};

void UpdateBitrateChoice(HWND dialog) {
    const int format = GetComboSelection(dialog, IDC_RECORDING_FORMAT);
    // The item's index is compared with the recording formats, so the list in the option table
    // must keep their order.
    EnableControl(dialog, IDC_RECORDING_BITRATE, format == kRecordMp3 || format == kRecordOgg);
}

void ShowOptionsTab(HWND dialog, int shownPage) {
    int page = 0;
    HWND control = GetDlgItem(dialog, kPages[0].first_control);
    // Walks the sibling controls in template order. The OK button ends the walk, so it must come
    // after the controls of all pages.
    for (int id; (id = GetDlgCtrlID(control)) != IDOK; control = GetWindow(control, GW_HWNDNEXT)) {
        // Meeting the first control of the next page moves the count on by one: at
        // IDC_RECORDING_PAGE, page goes from 0 to 1. The last page has no successor and runs up to
        // OK.
        if (page + 1 < std::ssize(kPages) && id == kPages[page + 1].first_control) ++page;
        ShowControl(dialog, id, page == shownPage);
        // The pages share their Alt keys, and a control that is only hidden may still answer to its own.
        EnableControl(dialog, id, page == shownPage);
    }
    // Must follow the loop, which has just enabled everything on the shown page, including a
    // bitrate box that does not apply to WAV.
    UpdateBitrateChoice(dialog);
}

void ShowImpulseResponse(HWND dialog) { SetControlText(dialog, IDC_IMPULSE_FILE, GetFileNamePart(g_convolutionIR)); }

void AddPageTabs(HWND dialog) {
    // Narrower than usual, so that the French names fit in one row too.
    SendDlgItemMessageW(dialog, IDC_OPTIONS_TABS, TCM_SETMINTABWIDTH, 0, 0);
    SendDlgItemMessageW(dialog, IDC_OPTIONS_TABS, TCM_SETPADDING, 0, MAKELPARAM(ScaleForScreen(4), ScaleForScreen(3)));
    std::vector<const char*> names;
    // Tabs are added in the order of kPages, so the index of the selected tab can serve as the
    // page number.
    for (const Page& page : kPages) names.push_back(page.name);
    AddTabs(dialog, IDC_OPTIONS_TABS, names);
}

void OnInit(HWND dialog) {
    AddPageTabs(dialog);
    // Done before ShowSettings, so that the field shows this folder. It goes into the setting
    // itself and remains there after Cancel.
    if (g_recordingPath.empty()) g_recordingPath = GetShellFolder(CSIDL_MYMUSIC);
    FillHotkeysPage(dialog);
    ShowSettings(dialog);
    ShowImpulseResponse(dialog);
    TranslateDialog(dialog);
    // Comes after ShowSettings, because the bitrate box depends on the format that is selected by
    // then.
    ShowOptionsTab(dialog, 0);
}

void BrowseForFolder(HWND dialog, int field, const char* title) {
    const std::wstring folder = ChooseFolder(dialog, Translate(title), true);
    // Changes only the field. The setting follows on OK, and an empty result leaves the field as
    // it was.
    if (!folder.empty()) SetControlText(dialog, field, folder);
}

void BrowseForSoundFont(HWND dialog) {
    const std::wstring path = ChooseFileToOpen(
        {dialog, {{L"SoundFont Files (*.sf2;*.sf3;*.sfz)", L"*.sf2;*.sf3;*.sfz"}}, Translate("Select SoundFont file")});
    if (!path.empty()) SetControlText(dialog, IDC_SOUND_FONT, path);
}

void ChooseImpulseResponse(HWND dialog) {
    const std::wstring path = ChooseFileToOpen({dialog,
                                                {{L"IR Files (*.wav;*.flac;*.ogg;*.mp3)", L"*.wav;*.flac;*.ogg;*.mp3"}},
                                                Translate("Select Impulse Response file")});
    if (path.empty()) return;
    // The earlier impulse stays in use then, so the field and the setting keep naming it.
    if (!GetConvolutionReverb().LoadImpulseResponse(path.c_str())) {
        ShowMessage(dialog, Translate("Unsupported file format."), Translate("Error"), MB_ICONERROR);
        return;
    }
    // Set only after the file has loaded, so that the setting names the impulse in use.
    g_convolutionIR = path;
    ShowImpulseResponse(dialog);
}

void ResetListOrder() {
    // Both results are fetched before they are tested, so a failure with the stations does not
    // keep the podcasts from being reset.
    const bool stationsReset = ResetRadioFavoriteOrder();
    const bool podcastsReset = ResetPodcastSubscriptionOrder();
    SpeakTranslated(stationsReset && podcastsReset ? "Order reset to alphabetical" : "Failed to save the order");
}

void OnOk(HWND dialog) {
    TakeSettings(dialog);
    // Saving has to follow TakeSettings, which changes the settings only in memory.
    SaveSettings();
    EndDialog(dialog, IDOK);
}

void OnCommand(HWND dialog, int id, int notification) {
    if (id == IDC_RECORDING_FORMAT && notification == CBN_SELCHANGE) UpdateBitrateChoice(dialog);
    // Beyond this point only clicks count. Enter and Esc arrive in the same form, as IDOK and
    // IDCANCEL.
    if (notification != BN_CLICKED) return;
    switch (id) {
        case IDC_RECORDING_BROWSE:
            return BrowseForFolder(dialog, IDC_RECORDING_FOLDER, "Select recording output folder");
        case IDC_DOWNLOADS_BROWSE:
            return BrowseForFolder(dialog, IDC_DOWNLOADS_FOLDER, "Select downloads folder");
        case IDC_SOUND_FONT_BROWSE:
            return BrowseForSoundFont(dialog);
        case IDC_IMPULSE_BROWSE:
            return ChooseImpulseResponse(dialog);
        case IDC_HOTKEYS_ENABLED:
            return OnHotkeysEnabledClicked(dialog);
        case IDC_HOTKEY_ADD:
            return AddHotkey(dialog);
        case IDC_HOTKEY_EDIT:
            return EditSelectedHotkey(dialog);
        case IDC_HOTKEY_REMOVE:
            return RemoveSelectedHotkey(dialog);
        case IDC_RESET_ORDER:
            return ResetListOrder();
        case IDOK:
            return OnOk(dialog);
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
    }
}

}  // namespace

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInit(dialog);
            // TRUE lets Windows put the focus on the first control that can take it.
            return TRUE;
        case WM_NOTIFY:
            if (IsTabChange(lParam, IDC_OPTIONS_TABS)) ShowOptionsTab(dialog, GetSelectedTab(dialog, IDC_OPTIONS_TABS));
            return FALSE;
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
    }
    return FALSE;
}

void ShowOptionsDialog() { RunModalDialog(IDD_OPTIONS, g_mainWindow, OptionsDialogProc); }
