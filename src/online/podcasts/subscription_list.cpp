/*
 * Keeps the list of subscriptions in step with the database and acts on its selected row. Changes
 * go to the database first, and LoadSubscriptionsList then rebuilds both g_podcastSubscriptions
 * and the list box from it. Opening and refreshing share LoadSelectedSubscription, which also
 * records whose episodes are shown.
 */
#include "online/podcasts/subscription_list.h"

#include "core/controls.h"
#include "core/list_order.h"
#include "core/speech_queue.h"
#include "core/translation.h"
#include "core/url.h"
#include "online/podcasts/episode_list.h"
#include "resources/podcast_ids.h"

namespace {

// Null when no row is selected. The pointer leads into g_podcastSubscriptions and is dangling once
// the list has been reloaded.
const PodcastSubscription* GetSelectedSubscription(HWND dialog) {
    return GetSelectedItem(dialog, IDC_PODCAST_SUBSCRIPTIONS, g_podcastSubscriptions);
}

// False when none is selected.
bool LoadSelectedSubscription(HWND dialog) {
    const PodcastSubscription* subscription = GetSelectedSubscription(dialog);
    if (!subscription) return false;
    g_currentSubscriptionId = subscription->id;
    LoadPodcastEpisodes(dialog, subscription->feed_url);
    return true;
}

void Unsubscribe(HWND dialog) {
    const PodcastSubscription* subscription = GetSelectedSubscription(dialog);
    if (!subscription) return;
    // Copied before the question is shown, so that the deletion does not depend on the pointer
    // after the dialog has been open.
    const int id = subscription->id;
    const std::wstring question = Translate("Unsubscribe from \"") + subscription->name + L"\"?";
    if (ShowMessage(dialog, question, Translate("Unsubscribe"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!DeletePodcastSubscription(id)) return SpeakTranslated("Failed to unsubscribe");
    LoadSubscriptionsList(dialog);
    SpeakTranslated("Unsubscribed");
}

}  // namespace

void LoadSubscriptionsList(HWND dialog) {
    // Names are added in the vector's order, because a row number serves as the index into it.
    g_podcastSubscriptions = LoadPodcastSubscriptions();
    std::vector<std::wstring> names;
    for (const PodcastSubscription& subscription : g_podcastSubscriptions) names.push_back(subscription.name);
    FillListBox(dialog, IDC_PODCAST_SUBSCRIPTIONS, names);
}

bool StoreSubscription(const std::wstring& name, const std::wstring& feedUrl, const std::wstring& imageUrl) {
    // The fallback name is translated now and stored like that, so it does not follow a later
    // change of language. A result of 0 or less counts as not stored.
    return AddPodcastSubscription(name.empty() ? Translate("Unknown Podcast") : name, RemoveUrlLogin(feedUrl),
                                  imageUrl) > 0;
}

void ReportSubscription(HWND dialog, bool stored, const char* doneKey) {
    // After a failure the list is left alone, and its selection with it.
    if (stored) LoadSubscriptionsList(dialog);
    SpeakTranslated(stored ? doneKey : "Already subscribed or failed");
}

void OpenSelectedSubscription(HWND dialog) {
    if (LoadSelectedSubscription(dialog)) FocusControl(dialog, IDC_PODCAST_EPISODES);
}

void RefreshSelectedSubscription(HWND dialog) {
    // Unlike opening, this leaves the focus where it is. The id was set by
    // LoadSelectedSubscription just before.
    if (LoadSelectedSubscription(dialog)) MarkPodcastSubscriptionUpdated(g_currentSubscriptionId);
}

bool SubscriptionsListProc(HWND dialog, KeyPress press) {
    if (press.key == VK_DELETE) {
        Unsubscribe(dialog);
        // Delete counts as handled even if no row is selected or the user says no.
        return true;
    }
    return HandleMoveKey(dialog, IDC_PODCAST_SUBSCRIPTIONS, press, g_podcastSubscriptions, SavePodcastSubscriptionOrder,
                         LoadSubscriptionsList);
}
