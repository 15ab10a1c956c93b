/*
 * Stores playback positions, bookmarks, radio favourites, podcast subscriptions, scheduled events
 * and song titles in one SQLite file. OpenDatabase sets up the shared connection and the tables,
 * and has to succeed before the other calls can read or write. Execute, Insert and Select build a
 * statement for a single use and pass the values in the order of its question marks. Select turns
 * rows into structs by column number, so a query's column list and its reader have to change
 * together.
 */
#include "core/database.h"

#include <ctime>
#include <span>

#include "core/paths.h"
#include "core/sql_statement.h"

namespace {

// Null while closed. All statements share this connection, which is what puts BEGIN, the writes
// and COMMIT into one transaction.
sqlite3* g_database = nullptr;

constexpr char kFirstTable[] =
    "CREATE TABLE IF NOT EXISTS file_positions (  path TEXT PRIMARY KEY,  position REAL,  last_updated INTEGER);";

// Run at every start. An ALTER fails on a file that has the column already, which is no error.
constexpr const char* kRestOfSchema[] = {
    "CREATE TABLE IF NOT EXISTS bookmarks (  id INTEGER PRIMARY KEY AUTOINCREMENT,  path TEXT NOT NULL,"
    "  position REAL NOT NULL,  created INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS radio_favorites (  id INTEGER PRIMARY KEY AUTOINCREMENT,  name TEXT NOT NULL,"
    "  url TEXT NOT NULL,  created INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS podcast_subscriptions (  id INTEGER PRIMARY KEY AUTOINCREMENT,  name TEXT NOT NULL,"
    "  feed_url TEXT NOT NULL UNIQUE,  image_url TEXT,  last_updated INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS scheduled_events (  id INTEGER PRIMARY KEY AUTOINCREMENT,  name TEXT NOT NULL,"
    "  action INTEGER NOT NULL,  source_type INTEGER NOT NULL,  source_path TEXT NOT NULL,"
    "  radio_station_id INTEGER DEFAULT 0,  scheduled_time INTEGER NOT NULL,  repeat_type INTEGER DEFAULT 0,"
    "  enabled INTEGER DEFAULT 1,  last_run INTEGER DEFAULT 0,  duration INTEGER DEFAULT 0,"
    "  stop_action INTEGER DEFAULT 0);",
    "ALTER TABLE scheduled_events ADD COLUMN duration INTEGER DEFAULT 0;",
    "ALTER TABLE scheduled_events ADD COLUMN stop_action INTEGER DEFAULT 0;",
    "ALTER TABLE radio_favorites ADD COLUMN sort_order INTEGER DEFAULT 0;",
    "ALTER TABLE podcast_subscriptions ADD COLUMN sort_order INTEGER DEFAULT 0;",
    "CREATE TABLE IF NOT EXISTS song_history (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL,"
    " timestamp INTEGER NOT NULL);",
};

std::int64_t Now() { return std::time(nullptr); }

template <typename... Values>
bool Execute(const char* sql, const Values&... values) {
    return SqlStatement(g_database, sql, values...).Run();
}

template <typename... Values>
int Insert(const char* sql, const Values&... values) {
    // The connection remembers the id of its last successful insert, so it is read at once and
    // only after success. After a failure it would still be that of an older row.
    return Execute(sql, values...) ? static_cast<int>(sqlite3_last_insert_rowid(g_database)) : -1;
}

// Calls `read` once per row and takes the vector's element type from what it returns. The result
// has to own its values, since the statement moves on to the next row and ends with this function.
// No rows give an empty vector.
template <typename ReadRow, typename... Values>
auto Select(ReadRow read, const std::string& sql, const Values&... values) {
    SqlStatement statement(g_database, sql, values...);
    std::vector<decltype(read(statement))> rows;
    while (statement.NextRow()) rows.push_back(read(statement));
    return rows;
}

// In one transaction: half an order would be a third order that the user never chose.
template <typename Row>
bool SaveOrder(const char* sql, const std::vector<Row>& rows) {
    return RunInTransaction([&] {
        bool saved = true;
        // Numbering starts at 1, because 0 in every row means listing by name: three rows get 1, 2
        // and 3. The first failed update ends the loop, and the false result makes
        // RunInTransaction undo the earlier ones.
        for (int i = 0; saved && i < std::ssize(rows); ++i) saved = Execute(sql, i + 1, rows[i].id);
        return saved;
    });
}

// ReadEvent reads these twelve columns by position, so inserting one in the middle shifts its
// numbers. The closing space lets a WHERE or ORDER BY be appended.
const std::string kSelectEvents =
    "SELECT id, name, action, source_type, source_path, radio_station_id, scheduled_time, repeat_type, enabled,"
    " last_run, duration, stop_action FROM scheduled_events ";

ScheduledEvent ReadEvent(const SqlStatement& row) {
    return {row.Int(0), row.Text(1),     row.Int(2),   row.Int(3),  row.Text(4), row.Int(5), row.Int64(6),
            row.Int(7), row.Int(8) != 0, row.Int64(9), row.Int(10), row.Int(11), {}};
}

// A stored number outside the table, such as 6 among the six repeat types, gives Unknown rather
// than a read past the end.
const wchar_t* NameOf(int value, std::span<const wchar_t* const> names) {
    return value >= 0 && value < std::ssize(names) ? names[value] : L"Unknown";
}

// An enabled event News with action 1, repeat type 1 and duration 30 reads "[On] News - Record @
// ", then its local time, then " (Daily) [30 min]". The stored numbers index both arrays, so their
// order is fixed.
std::wstring DescribeEvent(const ScheduledEvent& event) {
    constexpr const wchar_t* kActions[] = {L"Play", L"Record", L"Play+Record"};
    constexpr const wchar_t* kRepeats[] = {L"Once", L"Daily", L"Weekly", L"Weekdays", L"Weekends", L"Monthly"};
    std::wstring text = (event.enabled ? L"[On] " : L"[Off] ") + event.name + L" - " + NameOf(event.action, kActions) +
                        L" @ " + FormatLocalTime(event.scheduled_time, "%Y-%m-%d %H:%M") + L" (" +
                        NameOf(event.repeat_type, kRepeats) + L")";
    if (event.duration > 0) text += L" [" + std::to_wstring(event.duration) + L" min]";
    return text;
}

}  // namespace

bool OpenDatabase() {
    if (g_database) return true;
    const std::string path = WideToUtf8(JoinPath(GetDataFolder(), L"Lirabel.db"));
    // SQLite may hand out a handle even when opening fails, so the failure path goes through
    // CloseDatabase too. That also lets a later attempt start from null.
    if (sqlite3_open(path.c_str(), &g_database) == SQLITE_OK) {
        sqlite3_busy_timeout(g_database, 5000);
        Execute("PRAGMA journal_mode=WAL;");
        // sqlite3_open does not read the file yet. This is the first statement whose result
        // counts, so an unusable file shows up here.
        if (Execute(kFirstTable)) {
            for (const char* statement : kRestOfSchema) Execute(statement);
            return true;
        }
    }
    CloseDatabase();
    return false;
}

void CloseDatabase() {
    sqlite3_close(g_database);
    g_database = nullptr;
}

bool RunInTransaction(const std::function<bool()>& writes) {
    // SQLite refuses a BEGIN inside an open transaction, so a nested call returns false without
    // running `writes`.
    if (!Execute("BEGIN;")) return false;
    // COMMIT is skipped when `writes` returns false. A COMMIT that fails also falls through to
    // ROLLBACK, so that no transaction stays open for the next write.
    if (writes() && Execute("COMMIT;")) return true;
    Execute("ROLLBACK;");
    return false;
}

// SQLite turns autocommit off at BEGIN and on again when the transaction ends, whoever ended it.
bool IsInTransaction() { return g_database && !sqlite3_get_autocommit(g_database); }

void SaveFilePosition(const std::wstring& path, double position) {
    // The path is the primary key, so a second save replaces the row and each file keeps one
    // position.
    Execute("INSERT OR REPLACE INTO file_positions (path, position, last_updated) VALUES (?, ?, ?);", path, position,
            Now());
}

double LoadFilePosition(const std::wstring& path) {
    SqlStatement row(g_database, "SELECT position FROM file_positions WHERE path = ?;", path);
    return row.NextRow() ? row.Real(0) : 0;
}

int AddBookmark(const std::wstring& path, double position) {
    return Insert("INSERT INTO bookmarks (path, position, created) VALUES (?, ?, ?);", path, position, Now());
}

bool DeleteBookmark(int id) { return Execute("DELETE FROM bookmarks WHERE id = ?;", id); }

std::vector<Bookmark> LoadBookmarks() {
    const auto read = [](const SqlStatement& row) {
        const std::wstring text = GetFileNamePart(row.Text(1)) + L" @ " + FormatDuration(row.Real(2));
        return Bookmark{row.Int(0), row.Text(1), row.Real(2), text, row.Int64(3)};
    };
    // Times are whole seconds, so the id decides between two bookmarks of the same second.
    return Select(read, "SELECT id, path, position, created FROM bookmarks ORDER BY created DESC, id DESC;");
}

int AddRadioFavorite(const std::wstring& name, const std::wstring& url) {
    // Once the list has an order of its own, a new row goes to its end: after 1, 2 and 3 it gets
    // 4. While all are 0, or the table is empty and MAX gives null, it gets 0 and the list stays
    // sorted by name.
    return Insert(
        "INSERT INTO radio_favorites (name, url, created, sort_order) VALUES (?, ?, ?,"
        " (SELECT CASE WHEN MAX(sort_order) > 0 THEN MAX(sort_order) + 1 ELSE 0 END FROM radio_favorites));",
        name, url, Now());
}

bool UpdateRadioFavorite(int id, const std::wstring& name, const std::wstring& url) {
    return Execute("UPDATE radio_favorites SET name = ?, url = ? WHERE id = ?;", name, url, id);
}

bool DeleteRadioFavorite(int id) { return Execute("DELETE FROM radio_favorites WHERE id = ?;", id); }

std::vector<RadioFavorite> LoadRadioFavorites() {
    const auto read = [](const SqlStatement& row) {
        return RadioFavorite{row.Int(0), row.Text(1), row.Text(2), row.Int64(3), row.Int(4)};
    };
    return Select(read,
                  "SELECT id, name, url, created, sort_order FROM radio_favorites"
                  " ORDER BY sort_order ASC, name COLLATE NOCASE ASC;");
}

bool SaveRadioFavoriteOrder(const std::vector<RadioFavorite>& favorites) {
    return SaveOrder("UPDATE radio_favorites SET sort_order = ? WHERE id = ?;", favorites);
}

bool ResetRadioFavoriteOrder() { return Execute("UPDATE radio_favorites SET sort_order = 0;"); }

int AddPodcastSubscription(const std::wstring& name, const std::wstring& feedUrl, const std::wstring& imageUrl) {
    // The UNIQUE feed_url makes a repeated feed fail here, which Insert reports as -1. The new row
    // is placed as in AddRadioFavorite.
    return Insert(
        "INSERT INTO podcast_subscriptions (name, feed_url, image_url, last_updated, sort_order) VALUES (?, ?, ?, ?,"
        " (SELECT CASE WHEN MAX(sort_order) > 0 THEN MAX(sort_order) + 1 ELSE 0 END FROM podcast_subscriptions));",
        name, feedUrl, imageUrl, Now());
}

bool MarkPodcastSubscriptionUpdated(int id) {
    return Execute("UPDATE podcast_subscriptions SET last_updated = ? WHERE id = ?;", Now(), id);
}

bool DeletePodcastSubscription(int id) { return Execute("DELETE FROM podcast_subscriptions WHERE id = ?;", id); }

std::vector<PodcastSubscription> LoadPodcastSubscriptions() {
    const auto read = [](const SqlStatement& row) {
        return PodcastSubscription{row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Int64(4), row.Int(5)};
    };
    return Select(read,
                  "SELECT id, name, feed_url, image_url, last_updated, sort_order FROM podcast_subscriptions"
                  " ORDER BY sort_order ASC, name COLLATE NOCASE ASC;");
}

bool SavePodcastSubscriptionOrder(const std::vector<PodcastSubscription>& subscriptions) {
    return SaveOrder("UPDATE podcast_subscriptions SET sort_order = ? WHERE id = ?;", subscriptions);
}

bool ResetPodcastSubscriptionOrder() { return Execute("UPDATE podcast_subscriptions SET sort_order = 0;"); }

int AddScheduledEvent(const ScheduledEvent& event) {
    return Insert(
        "INSERT INTO scheduled_events (name, action, source_type, source_path, radio_station_id, scheduled_time,"
        " repeat_type, enabled, last_run, duration, stop_action) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?);",
        event.name, event.action, event.source_type, event.source_path, event.radio_station_id, event.scheduled_time,
        event.repeat_type, event.enabled, event.duration, event.stop_action);
}

bool UpdateScheduledEvent(const ScheduledEvent& event) {
    // The id is bound last, for the WHERE. Since last_run stays, an event that has run for its
    // time does not come due again through an edit unless scheduled_time moves past last_run.
    return Execute(
        "UPDATE scheduled_events SET name = ?, action = ?, source_type = ?, source_path = ?, radio_station_id = ?,"
        " scheduled_time = ?, repeat_type = ?, enabled = ?, duration = ?, stop_action = ? WHERE id = ?;",
        event.name, event.action, event.source_type, event.source_path, event.radio_station_id, event.scheduled_time,
        event.repeat_type, event.enabled, event.duration, event.stop_action, event.id);
}

bool SetScheduledEventEnabled(int id, bool enabled) {
    return Execute("UPDATE scheduled_events SET enabled = ? WHERE id = ?;", enabled, id);
}

bool SetScheduledEventLastRun(int id, std::int64_t time) {
    return Execute("UPDATE scheduled_events SET last_run = ? WHERE id = ?;", time, id);
}

bool SetScheduledEventTime(int id, std::int64_t time) {
    return Execute("UPDATE scheduled_events SET scheduled_time = ? WHERE id = ?;", time, id);
}

bool DeleteScheduledEvent(int id) { return Execute("DELETE FROM scheduled_events WHERE id = ?;", id); }

std::vector<ScheduledEvent> LoadScheduledEvents() {
    std::vector<ScheduledEvent> events = Select(ReadEvent, kSelectEvents + "ORDER BY scheduled_time ASC;");
    for (ScheduledEvent& event : events) event.display_text = DescribeEvent(event);
    return events;
}

std::vector<ScheduledEvent> LoadDueScheduledEvents() {
    // Comparing last_run with the scheduled time lets a repeating event come due again once its
    // time is moved on: planned for 1000 and run at 1005, it stays out until scheduled_time
    // exceeds 1005.
    return Select(
        ReadEvent,
        kSelectEvents +
            "WHERE enabled = 1 AND scheduled_time <= ? AND last_run < scheduled_time ORDER BY scheduled_time ASC;",
        Now());
}

void AddSongHistoryEntry(const std::wstring& title) {
    // Only the newest title is compared, so A, B, A is stored in full, while A, A is stored once.
    const auto newest = Select([](const SqlStatement& row) { return row.Text(0); },
                               "SELECT title FROM song_history ORDER BY id DESC LIMIT 1;");
    if (title.empty() || (!newest.empty() && newest.front() == title)) return;
    Execute("INSERT INTO song_history (title, timestamp) VALUES (?, ?);", title, Now());
    // Runs after each insert, so the 101st row pushes out the oldest. AUTOINCREMENT never reuses
    // an id, so the order of ids is the order of arrival.
    Execute("DELETE FROM song_history WHERE id NOT IN (SELECT id FROM song_history ORDER BY id DESC LIMIT 100);");
}

std::vector<SongHistoryEntry> LoadSongHistory() {
    const auto read = [](const SqlStatement& row) { return SongHistoryEntry{row.Int(0), row.Text(1), row.Int64(2)}; };
    return Select(read, "SELECT id, title, timestamp FROM song_history ORDER BY id DESC LIMIT 100;");
}

void ClearSongHistory() { Execute("DELETE FROM song_history;"); }
