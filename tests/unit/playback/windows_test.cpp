/*
 * Checks the edits of a playlist, which must keep the index of the current entry on the same
 * entry, and the reading of times typed by hand. Edited turns a word into a list and an index,
 * applies the edit and writes both back as a word.
 */
#include <gtest/gtest.h>

#include "playback/windows/playlist_edits.h"
#include "playback/windows/typed_time.h"

namespace {

// One letter for each entry; the capital is the current one.
template <typename Edit>
std::wstring Edited(const std::wstring& letters, Edit edit) {
    std::vector<std::wstring> entries;
    // Stays -1 if no letter is a capital.
    int current = -1;
    for (const wchar_t letter : letters) {
        if (iswupper(letter)) current = static_cast<int>(entries.size());
        entries.emplace_back(1, towlower(letter));
    }
    edit(entries, current);
    std::wstring result;
    // Each entry adds one letter, so the length of the result so far is the index of this entry.
    for (const std::wstring& entry : entries) result += std::ssize(result) == current ? towupper(entry[0]) : entry[0];
    return result;
}

}  // namespace

TEST(PlaylistEdits, TheCurrentEntryStaysTheSameOne) {
    // Two of the removed entries stood before the current one, so its index falls from 2 to 0.
    EXPECT_EQ(Edited(L"abCde", [](auto& list, int& at) { RemoveEntries(list, at, {0, 1, 4}); }), L"Cd");
    // The current entry itself is removed, and none of the others takes its place.
    EXPECT_EQ(Edited(L"abCde", [](auto& list, int& at) { RemoveEntries(list, at, {0, 2}); }), L"bde");
    // Inserting right at the current entry pushes it back, from 2 to 4.
    EXPECT_EQ(Edited(L"abCde", [](auto& list, int& at) { InsertEntries(list, at, 2, {L"x", L"y"}); }), L"abxyCde");
    // Neighbours move as one: b and c both pass A, whose index goes from 0 to 2.
    EXPECT_EQ(Edited(L"Abcde", [](auto& list, int& at) { MoveEntries(list, at, {1, 2, 4}, -1); }), L"bcAed");
    EXPECT_EQ(Edited(L"aBcde", [](auto& list, int& at) { MoveEntries(list, at, {1, 2}, +1); }), L"adBce");
    // The last entry cannot move down, so the whole move is refused and the first one stays too.
    EXPECT_EQ(Edited(L"aBc", [](auto& list, int& at) { EXPECT_FALSE(MoveEntries(list, at, {0, 2}, +1)); }), L"aBc");
}

TEST(TypedTime, ReadsThreeFormsAndRefusesJunk) {
    // Parts may exceed 59: 10:75 is 600 + 75. A fraction counts only without a colon, so 1.5 stays
    // but 1:30.9 gives 90. The long case would overflow 32 bits.
    const std::pair<const wchar_t*, std::optional<double>> cases[] = {
        {L"1:2:3", 3723}, {L" 90 s", 90},  {L"1.5", 1.5},
        {L"10:75", 675},  {L"1:30.9", 90}, {L"99999999999:0", 5999999999940},
        {L"", {}},        {L"abc", {}},    {L"-1:30", {}},
        {L"nan", {}},     {L"1e999", {}}};
    for (const auto& [text, seconds] : cases) EXPECT_EQ(ParseTypedTime(text), seconds) << text;
}
