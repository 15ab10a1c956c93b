/*
 * Checks what the database functions store, in which order they list it and what they refuse, on a
 * real file that is deleted before and after each test. The tests open the database themselves, so
 * that one can call the functions while it is closed and another can first put an older file in
 * place.
 */
#include "core/database.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>

#include "core/paths.h"
#include "core/sql_statement.h"

namespace {

class Database : public testing::Test {
protected:
    void SetUp() override { DeleteFileW(path_.c_str()); }
    void TearDown() override {
        // Closed first, since Windows does not delete a file that SQLite still holds open.
        CloseDatabase();
        DeleteFileW(path_.c_str());
    }

    const std::wstring path_ = JoinPath(GetDataFolder(), L"Lirabel.db");
};

std::wstring FavoriteNames() {
    std::wstring names;
    for (const RadioFavorite& favorite : LoadRadioFavorites()) names += favorite.name;
    return names;
}

}  // namespace

TEST_F(Database, FailsWhileClosed) {
    EXPECT_EQ(AddBookmark(L"a", 1), -1);
    EXPECT_FALSE(SaveRadioFavoriteOrder({}));
    EXPECT_TRUE(LoadSongHistory().empty());
    EXPECT_FALSE(PathExists(path_));
}

TEST_F(Database, AnOlderFileGainsItsColumnsAndKeepsItsRows) {
    sqlite3* older = nullptr;
    sqlite3_open(WideToUtf8(path_).c_str(), &older);
    sqlite3_exec(
        older,
        "CREATE TABLE radio_favorites (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, url TEXT, created INTEGER);"
        "INSERT INTO radio_favorites VALUES (1, 'Old', 'u', 0);",
        nullptr, nullptr, nullptr);
    sqlite3_close(older);

    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(FavoriteNames(), L"Old");
}

TEST_F(Database, ListsAreAlphabeticalUntilTheUserOrdersThem) {
    ASSERT_TRUE(OpenDatabase());
    AddRadioFavorite(L"C", L"u");
    AddRadioFavorite(L"b", L"u");
    // Case is ignored: by character code "C" would come before "b".
    EXPECT_EQ(FavoriteNames(), L"bC");

    auto favorites = LoadRadioFavorites();
    std::swap(favorites[0], favorites[1]);
    EXPECT_TRUE(SaveRadioFavoriteOrder(favorites));
    // Once the user has set an order, a new favorite goes to the end, though "a" is first in the
    // alphabet.
    AddRadioFavorite(L"a", L"u");
    EXPECT_EQ(FavoriteNames(), L"Cba");

    EXPECT_TRUE(ResetRadioFavoriteOrder());
    EXPECT_EQ(FavoriteNames(), L"abC");

    EXPECT_GT(AddPodcastSubscription(L"One", L"feed", L""), 0);
    // The same feed is refused even under another name.
    EXPECT_EQ(AddPodcastSubscription(L"Again", L"feed", L""), -1);
}

TEST_F(Database, KeepsPositionsAndBookmarks) {
    ASSERT_TRUE(OpenDatabase());
    // The apostrophe would break a statement pasted together from text, and the accents must
    // survive the conversion to UTF-8.
    SaveFilePosition(L"l'été", 1);
    SaveFilePosition(L"l'été", 2.5);
    EXPECT_EQ(LoadFilePosition(L"l'été"), 2.5);
    EXPECT_EQ(LoadFilePosition(L"other"), 0);

    AddBookmark(L"C:\\x\\a.mp3", 59.5);
    AddBookmark(L"C:\\x\\a.mp3", 3725.9);
    // 3725.9 seconds are 1 hour, 2 minutes and 5.9 seconds; the fraction is dropped, not rounded.
    EXPECT_EQ(LoadBookmarks().front().display_text, L"a.mp3 @ 1:02:05");
}

TEST_F(Database, AnEventIsDueOnceForItsTime) {
    ASSERT_TRUE(OpenDatabase());
    // In the order of std::tm: 07:00:00 on day 5 of month 0, January, 120 years after 1900. The -1
    // leaves daylight saving to mktime.
    std::tm local = {0, 0, 7, 5, 0, 120, 0, 0, -1};
    ScheduledEvent event;
    event.name = L"News";
    event.scheduled_time = std::mktime(&local);
    event.repeat_type = 1;
    event.duration = 30;
    const int id = AddScheduledEvent(event);
    EXPECT_EQ(LoadScheduledEvents().at(0).display_text, L"[On] News - Play @ 2020-01-05 07:00 (Daily) [30 min]");
    EXPECT_EQ(LoadDueScheduledEvents().size(), 1u);

    SetScheduledEventLastRun(id, event.scheduled_time);
    EXPECT_TRUE(LoadDueScheduledEvents().empty());
    SetScheduledEventTime(id, std::time(nullptr) + 3600);
    EXPECT_TRUE(LoadDueScheduledEvents().empty());
    // One second past the last run would make the event due again, so only the disabling can keep
    // the list empty.
    SetScheduledEventTime(id, event.scheduled_time + 1);
    SetScheduledEventEnabled(id, false);
    EXPECT_TRUE(LoadDueScheduledEvents().empty());
}

TEST_F(Database, TheHistorySkipsRepeatsAndKeepsTheNewestHundred) {
    ASSERT_TRUE(OpenDatabase());
    for (const wchar_t* title : {L"A", L"A", L"", L"B", L"A"}) AddSongHistoryEntry(title);
    // The second "A" repeats the entry before it and the empty title is skipped, which leaves A,
    // B, A.
    EXPECT_EQ(LoadSongHistory().size(), 3u);
    for (int i = 0; i < 98; ++i) AddSongHistoryEntry(std::to_wstring(i));
    EXPECT_EQ(LoadSongHistory().size(), 100u);
    // 3 + 98 makes 101, so the oldest "A" has gone and "B" is now last, the newest being first.
    EXPECT_EQ(LoadSongHistory().back().title, L"B");
}
