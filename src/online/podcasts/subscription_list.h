// The Podcasts dialog's list of subscriptions.
#pragma once

#include <string>
#include <vector>

#include "core/database.h"
#include "core/dialog.h"

// The list's rows.
inline std::vector<PodcastSubscription> g_podcastSubscriptions;
// Whose episodes are listed; -1 for none. It may have been unsubscribed since.
inline int g_currentSubscriptionId = -1;

// Reads the rows from the database again. None is selected afterwards.
void LoadSubscriptionsList(HWND dialog);
// A feed without a name is called "Unknown Podcast", and a login in its URL is not kept. False when it is already
// subscribed or cannot be stored.
bool StoreSubscription(const std::wstring& name, const std::wstring& feedUrl, const std::wstring& imageUrl = {});
// Speaks `doneKey` and lists the new subscription, or says that there is none.
void ReportSubscription(HWND dialog, bool stored, const char* doneKey);

// Lists its episodes and moves the focus to them.
void OpenSelectedSubscription(HWND dialog);
void RefreshSelectedSubscription(HWND dialog);
// Delete, Ctrl+Up and Ctrl+Down.
bool SubscriptionsListProc(HWND dialog, KeyPress press);
