/*
 * Checks how a playlist's text is cut into trimmed lines and how a line becomes a full path or
 * address.
 */
#include "playback/playlist_text.h"

#include <gtest/gtest.h>

TEST(PlaylistText, OnlyARelativeLineGetsThePlaylistsFolder) {
    // A path that starts with a single backslash takes only the drive from the playlist, not its
    // folder.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"music\\a.mp3", L"C:\\lists\\music\\a.mp3"},
        {L"D:\\a.mp3", L"D:\\a.mp3"},
        {L"HTTP://host/a", L"HTTP://host/a"},
        {L"\\\\server\\share\\a.mp3", L"\\\\server\\share\\a.mp3"},
        {L"\\Music\\a.mp3", L"C:\\Music\\a.mp3"}};
    for (const auto& [line, entry] : cases) EXPECT_EQ(ResolvePlaylistEntry(line, L"C:\\lists\\all.m3u"), entry);
}

TEST(PlaylistText, SplitsLinesAndCutsAnEndlessOne) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(SplitPlaylistLines("\xEF\xBB\xBF#EXTM3U\r\n\r\n \ta b \r\nlast"), (Lines{"#EXTM3U", "a b", "last"}));
    // 5000 characters without a line break come back as two lines.
    EXPECT_EQ(SplitPlaylistLines(std::string(5000, 'x')).size(), 2u);
}
