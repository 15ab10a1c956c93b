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

void Accept(HWND dialog, AddPodcastRequest& request) {
    request.feed_url = Trim(GetControlText(dialog, IDC_PODCAST_FEED_URL, kLongestUrl));
    if (request.feed_url.empty()) {
        ShowMessage(dialog, Translate("Please enter a feed URL."), Translate("Add Podcast"), MB_ICONWARNING);
        FocusControl(dialog, IDC_PODCAST_FEED_URL);
        return;
    }
    request.user_name = GetControlText(dialog, IDC_PODCAST_USER_NAME, kLongestLoginPart);
    request.password = GetControlText(dialog, IDC_PODCAST_PASSWORD, kLongestLoginPart);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK AddPodcastDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* request = GetDialogState<AddPodcastRequest>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        TranslateDialog(dialog);
    } else if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        Accept(dialog, *request);
    } else if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    } else {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void AddPodcastByUrl(HWND podcastsDialog) {
    AddPodcastRequest request;
    if (RunModalDialog(IDD_ADD_PODCAST, podcastsDialog, AddPodcastDialogProc, &request) != IDOK) return;

    SpeakTranslated("Fetching feed");
    std::wstring title;
    std::vector<PodcastEpisode> episodes;
    FeedDiagnostics diagnostics;
    if (FetchPodcastFeed(request.feed_url, title, episodes, request.user_name, request.password, &diagnostics)) {
        ReportSubscription(podcastsDialog, StoreSubscription(title, request.feed_url), "Podcast added");
    } else {
        SpeakTranslated("Failed to fetch feed");
        ShowTextDialog(Translate("Podcast Fetch Failed"), FormatFeedDiagnostics(request.feed_url, diagnostics));
    }
}
