// The library store. UI thread only. While it is closed, readers return nothing and writers fail.
// An Add... returns the new row's id, or -1. Times are Unix seconds, positions are seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

bool OpenDatabase();
void CloseDatabase();
// Keeps all of the writes, with one wait for the disk, or none when `writes` returns false.
bool RunInTransaction(const std::function<bool()>& writes);
// False also when the database has ended a transaction by itself, as it may after a failed write.
bool IsInTransaction();

void SaveFilePosition(const std::wstring& path, double position);
// 0 when none is stored.
double LoadFilePosition(const std::wstring& path);

struct Bookmark {
    int id;
    std::wstring path;
    double position;
    std::wstring display_text;
    std::int64_t created;
};

int AddBookmark(const std::wstring& path, double position);
bool DeleteBookmark(int id);
// Newest first.
std::vector<Bookmark> LoadBookmarks();

// Favourites and subscriptions are listed by name while every sort_order is 0, and by sort_order once the user has
// moved one.
struct RadioFavorite {
    int id;
    std::wstring name;
    std::wstring url;
    std::int64_t created;
    int sort_order;
};

int AddRadioFavorite(const std::wstring& name, const std::wstring& url);
bool UpdateRadioFavorite(int id, const std::wstring& name, const std::wstring& url);
bool DeleteRadioFavorite(int id);
std::vector<RadioFavorite> LoadRadioFavorites();
bool SaveRadioFavoriteOrder(const std::vector<RadioFavorite>& favorites);
bool ResetRadioFavoriteOrder();

struct PodcastSubscription {
    int id;
    std::wstring name;
    std::wstring feed_url;
    std::wstring image_url;
    std::int64_t last_updated;
    int sort_order;
};

// Fails for a feed that is already subscribed.
int AddPodcastSubscription(const std::wstring& name, const std::wstring& feedUrl, const std::wstring& imageUrl);
bool MarkPodcastSubscriptionUpdated(int id);
bool DeletePodcastSubscription(int id);
std::vector<PodcastSubscription> LoadPodcastSubscriptions();
bool SavePodcastSubscriptionOrder(const std::vector<PodcastSubscription>& subscriptions);
bool ResetPodcastSubscriptionOrder();

struct ScheduledEvent {
    int id = 0;
    std::wstring name;
    int action = 0;       // 0 play, 1 record, 2 both
    int source_type = 0;  // 0 a file, 1 a radio favourite
    std::wstring source_path;
    int radio_station_id = 0;
    std::int64_t scheduled_time = 0;
    int repeat_type = 0;  // 0 once, 1 daily, 2 weekly, 3 weekdays, 4 weekends, 5 monthly
    bool enabled = true;
    std::int64_t last_run = 0;
    int duration = 0;  // minutes; 0: no limit
    int stop_action = 0;
    std::wstring display_text;  // filled by LoadScheduledEvents only
};

// Neither writes last_run.
int AddScheduledEvent(const ScheduledEvent& event);
bool UpdateScheduledEvent(const ScheduledEvent& event);
bool SetScheduledEventEnabled(int id, bool enabled);
bool SetScheduledEventLastRun(int id, std::int64_t time);
bool SetScheduledEventTime(int id, std::int64_t time);
bool DeleteScheduledEvent(int id);
// Soonest first.
std::vector<ScheduledEvent> LoadScheduledEvents();
// The enabled events whose time has come and that have not been started for it.
std::vector<ScheduledEvent> LoadDueScheduledEvents();

struct SongHistoryEntry {
    int id;
    std::wstring title;
    std::int64_t timestamp;
};

// Keeps the newest 100, and never the same title twice in a row.
void AddSongHistoryEntry(const std::wstring& title);
// Newest first.
std::vector<SongHistoryEntry> LoadSongHistory();
void ClearSongHistory();
