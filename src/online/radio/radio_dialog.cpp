/*
 * Runs the Internet Radio dialog, whose two tabs, favorites and station search, share one window.
 * It sets up both pages, shows the controls of the chosen tab and passes commands to the page
 * functions through a table. The country list comes from a background thread, which posts a
 * message here when it is done.
 */
#include "online/radio/radio_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/window_translation.h"
#include "online/radio/favorites_page.h"
#include "online/radio/search_page.h"
#include "resources/ids.h"
#include "resources/radio_ids.h"

namespace {

// The place of "Search" among the tabs added in InitRadioDialog, counted from 0. It must change
// with their order.
constexpr int kSearchPage = 1;

void ShowRadioTabPage(HWND dialog) {
    const int page = GetSelectedTab(dialog, IDC_RADIO_TABS);
    // One group of controls for each tab, in the order of the tabs.
    ShowTabPage(dialog,
                {{IDC_RADIO_FAVORITES_LABEL, IDC_RADIO_FAVORITES, IDC_RADIO_FAVORITES_HINT, IDC_RADIO_ADD,
                  IDC_RADIO_IMPORT, IDC_RADIO_EXPORT},
                 {IDC_RADIO_SOURCE_LABEL, IDC_RADIO_SOURCE, IDC_RADIO_TERM_LABEL, IDC_RADIO_TERM, IDC_RADIO_SEARCH,
                  IDC_RADIO_RESULTS_LABEL, IDC_RADIO_RESULTS, IDC_RADIO_RESULTS_HINT, IDC_RADIO_KEEP}},
                page);
    // These depend on the source as well as the tab, so they are kept out of the groups above:
    // with TuneIn chosen they stay hidden even on the search page.
    for (const int id : {IDC_RADIO_COUNTRY_LABEL, IDC_RADIO_COUNTRY}) {
        ShowControl(dialog, id, page == kSearchPage && SourceKnowsCountries(dialog));
    }
}

void InitRadioDialog(HWND dialog) {
    TranslateDialog(dialog);
    AddTabs(dialog, IDC_RADIO_TABS, {"Favorites", "Search"});
    // The search page needs that height for two rows of stations between its fields and its hint.
    MakeResizable(dialog, {300, 200},
                  {{IDC_RADIO_TABS, 0, 0, 100, 100},
                   {IDC_RADIO_FAVORITES, 0, 0, 100, 100},
                   {IDC_RADIO_FAVORITES_HINT, 0, 100, 100, 0},
                   {IDC_RADIO_ADD, 100, 100, 0, 0},
                   {IDC_RADIO_IMPORT, 100, 100, 0, 0},
                   {IDC_RADIO_EXPORT, 100, 100, 0, 0},
                   {IDC_RADIO_COUNTRY, 0, 0, 100, 0},
                   {IDC_RADIO_TERM, 0, 0, 100, 0},
                   {IDC_RADIO_SEARCH, 100, 0, 0, 0},
                   {IDC_RADIO_RESULTS, 0, 0, 100, 100},
                   {IDC_RADIO_RESULTS_HINT, 0, 100, 100, 0},
                   {IDC_RADIO_KEEP, 100, 100, 0, 0},
                   {IDCANCEL, 100, 0, 0, 0}},
                  {0, 126});
    // Must come before ShowRadioTabPage, which reads the source box that is filled here.
    InitSearchPage(dialog);
    InitFavoritesPage(dialog);
    ShowRadioTabPage(dialog);
    FocusControl(dialog, IDC_RADIO_FAVORITES);
}

// The source box is listed twice so that the country fields match the chosen source both while the
// user moves through it and once its list has closed.
constexpr DialogCommand kCommands[] = {
    {IDC_RADIO_FAVORITES, LBN_DBLCLK, PlaySelectedFavorite},
    {IDC_RADIO_ADD, BN_CLICKED, AddFavorite},
    {IDC_RADIO_IMPORT, BN_CLICKED, ImportFavorites},
    {IDC_RADIO_EXPORT, BN_CLICKED, ExportFavorites},
    {IDC_RADIO_SOURCE, CBN_SELCHANGE, ShowRadioTabPage},
    {IDC_RADIO_SOURCE, CBN_CLOSEUP, ShowRadioTabPage},
    {IDC_RADIO_SEARCH, BN_CLICKED, SearchStations},
    {IDC_RADIO_RESULTS, LBN_DBLCLK, PlaySelectedResult},
    {IDC_RADIO_KEEP, BN_CLICKED, AddSelectedResultToFavorites},
};

INT_PTR CALLBACK RadioDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitRadioDialog(dialog);
            // FALSE keeps Windows from moving the focus away from the favorites list, where
            // InitRadioDialog has put it.
            return FALSE;
        case WM_COMMAND:
            return RunDialogCommand(dialog, wParam, kCommands);
        case WM_NOTIFY:
            if (IsTabChange(lParam, IDC_RADIO_TABS)) ShowRadioTabPage(dialog);
            return FALSE;
        case WM_RADIO_COUNTRIES_LOADED:
            FillCountryCombo(dialog);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowRadioDialog() { RunModalDialog(IDD_RADIO, g_mainWindow, RadioDialogProc); }
