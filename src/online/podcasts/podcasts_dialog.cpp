/*
 * Runs the Podcasts dialog, which has two tab pages in one window. PodcastsDialogProc sends
 * commands through the kCommands table to functions that take just the dialog's handle, while
 * OnKey sees the keys of the controls hooked in OnInitDialog. Caret moves in the episode list come
 * back as a posted WM_PODCAST_PREVIEW, which fills the description. The lists behind the controls
 * are globals that outlive the window, so OnInitDialog brings them into line with the new controls
 * before the page is shown.
 */
#include "online/podcasts/podcasts_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/window_translation.h"
#include "online/podcasts/add_podcast_dialog.h"
#include "online/podcasts/episode_downloads.h"
#include "online/podcasts/episode_list.h"
#include "online/podcasts/opml_files.h"
#include "online/podcasts/search_page.h"
#include "online/podcasts/subscription_list.h"
#include "resources/ids.h"
#include "resources/podcast_ids.h"

namespace {

// The index of this page in kPages, and of its tab.
constexpr int kSubscriptionsPage = 0;

// The pages stand in the order of the labels given to AddTabs, because the number of the selected
// tab picks the page. The tab control and IDCANCEL are in neither, as they belong to both.
const std::vector<std::vector<int>> kPages = {
    {IDC_PODCAST_SUBSCRIPTIONS_LABEL, IDC_PODCAST_SUBSCRIPTIONS, IDC_PODCAST_EPISODES_LABEL, IDC_PODCAST_EPISODES,
     IDC_PODCAST_DESCRIPTION_LABEL, IDC_PODCAST_DESCRIPTION, IDC_PODCAST_DOWNLOAD, IDC_PODCAST_DOWNLOAD_ALL,
     IDC_PODCAST_EXPORT, IDC_PODCAST_REFRESH, IDC_PODCAST_SUBSCRIPTIONS_HINT},
    {IDC_PODCAST_SEARCH_LABEL, IDC_PODCAST_SEARCH_TEXT, IDC_PODCAST_SEARCH, IDC_PODCAST_RESULTS_LABEL,
     IDC_PODCAST_RESULTS, IDC_PODCAST_SUBSCRIBE, IDC_PODCAST_IMPORT, IDC_PODCAST_ADD_URL, IDC_PODCAST_SEARCH_HINT},
};

// The subscriptions get a third of the width; the episodes get a little more of the height than the description.
const std::vector<Anchor> kAnchors = {
    {IDC_PODCAST_TABS, 0, 0, 100, 100},
    {IDC_PODCAST_SUBSCRIPTIONS, 0, 0, 33, 100},
    {IDC_PODCAST_EPISODES_LABEL, 33, 0, 0, 0},
    {IDC_PODCAST_EPISODES, 33, 0, 67, 55},
    {IDC_PODCAST_DESCRIPTION_LABEL, 33, 55, 0, 0},
    {IDC_PODCAST_DESCRIPTION, 33, 55, 67, 45},
    {IDC_PODCAST_DOWNLOAD, 33, 100, 0, 0},
    {IDC_PODCAST_DOWNLOAD_ALL, 33, 100, 0, 0},
    {IDC_PODCAST_EXPORT, 33, 100, 0, 0},
    {IDC_PODCAST_REFRESH, 33, 100, 0, 0},
    {IDC_PODCAST_SUBSCRIPTIONS_HINT, 0, 100, 100, 0},
    {IDC_PODCAST_SEARCH_TEXT, 0, 0, 100, 0},
    {IDC_PODCAST_SEARCH, 100, 0, 0, 0},
    {IDC_PODCAST_RESULTS, 0, 0, 100, 100},
    {IDC_PODCAST_SUBSCRIBE, 100, 100, 0, 0},
    {IDC_PODCAST_IMPORT, 100, 100, 0, 0},
    {IDC_PODCAST_ADD_URL, 100, 100, 0, 0},
    {IDC_PODCAST_SEARCH_HINT, 0, 100, 100, 0},
    {IDCANCEL, 100, 0, 0, 0},
};

// Stands in the place of a notification code for Enter in a control.
constexpr int kEnter = 0xFFFF;

// Each row ties a control and a notification code to a function. Enter and a double click are not
// the same everywhere: among the episodes, Enter plays all selected rows and a double click the
// one with the caret; among the search results, Enter previews and a double click subscribes.
constexpr DialogCommand kCommands[] = {
    {IDC_PODCAST_SUBSCRIPTIONS, kEnter, OpenSelectedSubscription},
    {IDC_PODCAST_SUBSCRIPTIONS, LBN_DBLCLK, OpenSelectedSubscription},
    {IDC_PODCAST_EPISODES, kEnter, PlaySelectedEpisodes},
    {IDC_PODCAST_EPISODES, LBN_DBLCLK, PlayCaretEpisode},
    {IDC_PODCAST_EPISODES, LBN_SELCHANGE, PostEpisodePreview},
    {IDC_PODCAST_DESCRIPTION, EN_SETFOCUS, EpisodeDescriptionEditProc},
    {IDC_PODCAST_DOWNLOAD, BN_CLICKED, DownloadSelectedEpisodes},
    {IDC_PODCAST_DOWNLOAD_ALL, BN_CLICKED, DownloadAllEpisodes},
    {IDC_PODCAST_EXPORT, BN_CLICKED, ExportOpmlSubscriptions},
    {IDC_PODCAST_REFRESH, BN_CLICKED, RefreshSelectedSubscription},
    {IDC_PODCAST_SEARCH_TEXT, kEnter, RunPodcastSearch},
    {IDC_PODCAST_SEARCH, BN_CLICKED, RunPodcastSearch},
    {IDC_PODCAST_RESULTS, kEnter, PreviewSelectedPodcast},
    {IDC_PODCAST_RESULTS, LBN_DBLCLK, SubscribeToSelectedPodcast},
    {IDC_PODCAST_SUBSCRIBE, BN_CLICKED, SubscribeToSelectedPodcast},
    {IDC_PODCAST_IMPORT, BN_CLICKED, ImportOpmlSubscriptions},
    {IDC_PODCAST_ADD_URL, BN_CLICKED, AddPodcastByUrl},
};

bool OnKey(HWND dialog, KeyPress press) {
    // F5 refreshes from any hooked control, but only while the subscriptions page is selected.
    if (press.Is(VK_F5) && GetSelectedTab(dialog, IDC_PODCAST_TABS) == kSubscriptionsPage) {
        RefreshSelectedSubscription(dialog);
        return true;
    }
    const int focus = GetDlgCtrlID(GetFocus());
    if (focus == IDC_PODCAST_SUBSCRIPTIONS) return SubscriptionsListProc(dialog, press);
    // False reports the key as unused, which is the answer for every control but the two lists.
    return focus == IDC_PODCAST_EPISODES && EpisodesListProc(dialog, press);
}

void ShowPodcastTabPage(HWND dialog) { ShowTabPage(dialog, kPages, GetSelectedTab(dialog, IDC_PODCAST_TABS)); }

void OnInitDialog(HWND dialog) {
    TranslateDialog(dialog);
    AddTabs(dialog, IDC_PODCAST_TABS, {"Subscriptions", "Search"});
    // The episodes and their description need that height for two rows each.
    MakeResizable(dialog, {400, 250}, kAnchors, {0, 161});
    for (const int id : kPages[kSubscriptionsPage]) HandleControlKeys(dialog, id, OnKey, false);
    // These two are on no page but can hold the focus, so they need a hook of their own for F5 to
    // work there.
    for (const int id : {IDC_PODCAST_TABS, IDCANCEL}) HandleControlKeys(dialog, id, OnKey, false);
    LoadSubscriptionsList(dialog);
    // Episodes from the last time the dialog was open are still in the vector, while the new list
    // box has no rows. Clearing makes the two agree and resets the last preview.
    ClearPodcastEpisodes(dialog);
    ClearPodcastSearchResults(dialog);
    g_currentSubscriptionId = -1;
    ShowPodcastTabPage(dialog);
    FocusControl(dialog, IDC_PODCAST_SUBSCRIPTIONS);
}

INT_PTR CALLBACK PodcastsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            // FALSE keeps the focus that OnInitDialog has set. With TRUE, Windows would move it to
            // the dialog's first control.
            return FALSE;
        case WM_COMMAND:
            // The dialog manager reports Enter as IDOK, whichever control has the focus. It is
            // rewritten as kEnter from that control, so Enter in the search box becomes
            // IDC_PODCAST_SEARCH_TEXT with kEnter and runs the search.
            if (LOWORD(wParam) == IDOK) wParam = MAKEWPARAM(GetDlgCtrlID(GetFocus()), kEnter);
            return RunDialogCommand(dialog, wParam, kCommands);
        case WM_NOTIFY:
            if (IsTabChange(lParam, IDC_PODCAST_TABS)) ShowPodcastTabPage(dialog);
            return FALSE;
        case WM_PODCAST_PREVIEW:
            // The cast restores a row of -1, which went through the unsigned WPARAM, and
            // ShowEpisodeDescription then empties the box.
            ShowEpisodeDescription(dialog, static_cast<int>(wParam));
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowPodcastsDialog() { RunModalDialog(IDD_PODCASTS, g_mainWindow, PodcastsDialogProc); }
