/*
 * Checks text conversion, durations, path cutting and file name cleaning against tables of literal
 * results. The inputs lean towards malformed or extreme text, for which these functions return a
 * usable result instead of failing.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/file_name.h"

TEST(Text, ConvertsBetweenUtf8AndUtf16) {
    EXPECT_EQ(Utf8ToWide("aé€🎵"), L"aé€🎵");
    EXPECT_EQ(WideToUtf8(L"aé€🎵"), "aé€🎵");
    // Utf8ToWide stops at a zero byte, while Utf8ToWideWhole goes on and puts U+FFFD in its place.
    EXPECT_EQ(Utf8ToWide({"a\0b", 3}), L"a");
    EXPECT_EQ(Utf8ToWideWhole({"a\0b\xE9\0", 5}), L"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(WideToUtf8(std::wstring(1, 0xD83C) + L"a"), "\uFFFDa");

    // Latin-1, cut short, overlong, a surrogate, beyond the last code point.
    for (const std::string broken : {"\xE9", "\xE2\x82", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(IsValidUtf8(broken));
        // A whole broken sequence gives a single U+FFFD, and the character after it must not be
        // swallowed.
        EXPECT_EQ(Utf8ToWide(broken + "z"), L"\uFFFDz");
    }
}

TEST(Text, FormatsDurations) {
    // Fractions are dropped, and negative or undefined times read as zero. A huge time is held at
    // 2147483647 seconds, which is 596523 hours, 14 minutes and 7 seconds.
    const std::pair<double, const wchar_t*> cases[] = {{59.9, L"0:59"},         {3599, L"59:59"}, {3600, L"1:00:00"},
                                                       {360000, L"100:00:00"},  {-5, L"0:00"},    {NAN, L"0:00"},
                                                       {1e300, L"596523:14:07"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text);
}

TEST(Text, CutsPaths) {
    EXPECT_EQ(GetFileNamePart(L"C:\\Music\\a.mp3"), L"a.mp3");
    EXPECT_EQ(GetFileNamePart(L"http://host/a.mp3"), L"http://host/a.mp3");
    EXPECT_EQ(GetLastPathComponent(L"http://host/a.mp3"), L"a.mp3");
    EXPECT_EQ(GetExtension(L"C:\\a.b\\Song.MP3"), L".mp3");
    // The note takes two UTF-16 units, so a cut at 2 would split it; it is dropped whole.
    EXPECT_EQ(CutText(L"a🎵", 2), L"a");
}

TEST(FileName, OutsideTextCannotLeaveItsFolderOrNameADevice) {
    // With a limit of 13, the last case is cut to "far too long " and then loses its trailing
    // space. A device name counts even with a space and an extension behind it, but not as the
    // start of a longer word.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"..\\..\\a:b", L".._.._a_b"},
                                                               {L"..", L""},
                                                               {L"tab\tend. ", L"tab_end"},
                                                               {L"CON", L"_CON"},
                                                               {L"com1 .txt", L"_com1 .txt"},
                                                               {L"Console", L"Console"},
                                                               {L"far too long a name", L"far too long"}};
    for (const auto& [text, name] : cases) EXPECT_EQ(MakeSafeFileName(text, 13), name);
}
