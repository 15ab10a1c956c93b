/*
 * Asks for a feed and its login in a modal dialog, then fetches the feed and stores the
 * subscription. The request lives on the stack of AddPodcastByUrl; the dialog gets a pointer to
 * it, and Accept fills it in before closing. Fetching starts only after the dialog has closed.
 */
#include "online/podcasts/add_podcast_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/text_dialog.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "online/podcasts/requests.h"
#include "online/podcasts/subscription_list.h"
#include "resources/podcast_ids.h"

namespace {

constexpr std::size_t kLongestUrl = 511;
constexpr std::size_t kLongestLoginPart = 127;

struct AddPodcastRequest {
    std::wstring feed_url;
    std::wstring user_name;
    std::wstring password;
};

void Accept(HWND dialog) {
    AddPodcastRequest& request = *GetDialogState<AddPodcastRequest>(dialog);
    // Trimmed before the test, so an address of nothing but blanks is refused as empty.
    request.feed_url = Trim(GetControlText(dialog, IDC_PODCAST_FEED_URL, kLongestUrl));
    if (request.feed_url.empty()) {
        RefuseField(dialog, IDC_PODCAST_FEED_URL, "Please enter a feed URL.", "Add Podcast");
        // The dialog stays open, so the user can correct the field.
        return;
    }
    // Name and password are taken as typed, because blanks may belong to them.
    request.user_name = GetControlText(dialog, IDC_PODCAST_USER_NAME, kLongestLoginPart);
    request.password = GetControlText(dialog, IDC_PODCAST_PASSWORD, kLongestLoginPart);
    EndDialog(dialog, IDOK);
}

constexpr DialogCommand kCommands[] = {{IDOK, BN_CLICKED, Accept}};

INT_PTR CALLBACK AddPodcastDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs for each message, ahead of the handlers, since Accept relies on the state being
    // attached.
    GetDialogState<AddPodcastRequest>(dialog, message, lParam);
    if (message == WM_COMMAND) return RunDialogCommand(dialog, wParam, kCommands);
    if (message == WM_INITDIALOG) TranslateDialog(dialog);
    // True for WM_INITDIALOG lets Windows set the initial focus; false for other messages leaves
    // them to the default handling.
    return message == WM_INITDIALOG;
}

}  // namespace

void AddPodcastByUrl(HWND podcastsDialog) {
    AddPodcastRequest request;
    // With any result but IDOK, nothing is fetched or stored.
    if (RunModalDialog(IDD_ADD_PODCAST, podcastsDialog, AddPodcastDialogProc, &request) != IDOK) return;

    SpeakTranslated("Fetching feed");
    std::wstring title;
    // Needed for the fetch only: the subscription is stored from the title and the address.
    std::vector<PodcastEpisode> episodes;
    FeedDiagnostics diagnostics;
    if (FetchPodcastFeed(request.feed_url, title, episodes, request.user_name, request.password, &diagnostics)) {
        ReportSubscription(podcastsDialog, StoreSubscription(title, request.feed_url), "Podcast added");
    } else {
        SpeakTranslated("Failed to fetch feed");
        // The short message is spoken first, and the details follow in a window that can be read
        // at leisure.
        ShowTextDialog(Translate("Podcast Fetch Failed"), FormatFeedDiagnostics(request.feed_url, diagnostics));
    }
}
