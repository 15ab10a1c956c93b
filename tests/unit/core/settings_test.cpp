/*
 * Runs the settings through a real file: each test writes text, loads it into the globals, saves
 * it and reads the result back through IniSection. The fixture deletes the file before and after
 * each test, so no test sees another's values. Covered are range limits, the change from ANSI to
 * Unicode, the stored API key, long sections, locked files and values that could break the file's
 * syntax.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include "core/files.h"
#include "core/ini.h"
#include "core/main_window.h"

namespace {

class Settings : public testing::Test {
protected:
    void SetUp() override { DeleteFileW(ResolveSettingsPath().c_str()); }
    void TearDown() override { DeleteFileW(g_settingsPath.c_str()); }

    // ASSERT_TRUE needs a function returning void, and a failed write leaves only Load, not the
    // test that called it.
    static void Load(const std::string& ansiText) {
        ASSERT_TRUE(WriteWholeFile(g_settingsPath, ansiText));
        LoadSettings();
    }
};

}  // namespace

// The file is read after saving, so a row covers both directions. Volume 250 falls to 100 unless
// amplifying is allowed, for which 7 serves as well as 1. Text that is no number ends up at a
// value within the range, as "fast" gives the rate 0.25. A current seek step or effect that is
// switched off or out of range moves to one that is on.
TEST_F(Settings, BringsEveryValueBackIntoItsRange) {
    const struct {
        const char* file;
        const wchar_t *section, *key, *saved;
    } cases[] = {
        {"[Playback]\nVolume=250\nAllowAmplify=0", L"Playback", L"Volume", L"100"},
        {"[Playback]\nVolume=250\nAllowAmplify=7", L"Playback", L"Volume", L"250"},
        {"[Playback]\nVolumeStep=0", L"Playback", L"VolumeStep", L"1"},
        {"[Playback]\nRate=fast", L"Playback", L"Rate", L"0.25"},
        {"[Playback]\nPitch=nan", L"Playback", L"Pitch", L"0.0"},
        {"[playback]\n tempo = -80 ", L"Playback", L"Tempo", L"-75.0"},
        {"[Advanced]\nTempoAlgorithm=3", L"Advanced", L"TempoAlgorithm", L"0"},
        {"[Advanced]\nBufferSize=99999999999999", L"Advanced", L"BufferSize", L"5000"},
        {"[Movement]\nCurrentSeek=12\nSeek5s=0\nSeek1m=1", L"Movement", L"CurrentSeek", L"4"},
        {"[Movement]\nCurrentSeek=4\nSeek5s=0\nSeek1m=0", L"Movement", L"CurrentSeek", L"1"},
        {"[Effects]\nCurrentEffect=0\nVolume=0\nTempo=1", L"Effects", L"CurrentEffect", L"2"},
    };
    for (const auto& row : cases) {
        Load(row.file);
        SaveSettings();
        EXPECT_EQ(IniSection(row.section).Text(row.key), row.saved) << row.file;
    }
}

TEST_F(Settings, AnAnsiFileBecomesUnicodeAndKeepsWhatOthersWrote) {
    // File1 is missing, and the list closes the gap instead of stopping there. The byte E9 is read
    // in the system's ANSI code page.
    Load("; mine\r\n[Presets]\r\nName0=Caf\xE9\r\n[RecentFiles]\r\nFile0=a\r\nFile2=b\r\n");
    LoadEffectSettingsAndRecentFiles();
    EXPECT_EQ(g_recentFiles, (std::vector<std::wstring>{L"a", L"b"}));

    g_recentFiles = {L"C:\\音楽\\a.mp3"};
    SaveSettings();
    // The length of 8 is given because the text holds zero bytes: two for the byte order mark,
    // then three UTF-16 characters, which also show that the comment line was kept.
    EXPECT_TRUE(ReadWholeFile(g_settingsPath)->starts_with(std::string("\xFF\xFE;\0 \0m\0", 8)));
    EXPECT_EQ(IniSection(L"Presets").Text(L"Name0"), L"Café");
    EXPECT_EQ(IniSection(L"RecentFiles").Text(L"File0"), L"C:\\音楽\\a.mp3");
    // One entry is left, so the old File2 went when the shorter list was written.
    EXPECT_EQ(IniSection(L"RecentFiles").Size(), 1u);
}

TEST_F(Settings, AKeyProtectedOnAnotherComputerIsKeptUntilANewOneIsTyped) {
    Load("[YouTube]\nApiKey=dpapi:AAAA");
    EXPECT_EQ(g_youtubeApiKey, L"");
    // The key in memory is empty at this point. Writing that out would destroy the stored text,
    // which may still be readable on its own computer.
    SaveSettings();
    EXPECT_EQ(IniSection(L"YouTube").Text(L"ApiKey"), L"dpapi:AAAA");

    g_youtubeApiKey = L"new";
    SaveSettings();
    // Cleared so that the value checked below can only have come from the file.
    g_youtubeApiKey.clear();
    LoadSettings();
    EXPECT_EQ(g_youtubeApiKey, L"new");
}

TEST_F(Settings, TheYouTubeVideoModeIsOnForAnyNumberButNoughtAndIsWrittenAsItStands) {
    Load("[YouTube]\nVideoMode=7");
    EXPECT_TRUE(GetYouTubeVideoMode());
    SaveSettings();
    EXPECT_EQ(IniSection(L"YouTube").Text(L"VideoMode"), L"1");

    SetYouTubeVideoMode(false);
    SaveSettings();
    EXPECT_EQ(IniSection(L"YouTube").Text(L"VideoMode"), L"0");
}

TEST_F(Settings, ASectionMayBeLongerThanTheProfileFunctionsAllow) {
    std::vector<IniEntry> tracks;
    for (int i = 0; i < 2000; ++i)
        tracks.push_back({L"Track" + std::to_wstring(i), L"C:\\Music\\é" + std::to_wstring(i)});
    // The entries come to about 47,000 characters, past the 32,767 that GetPrivateProfileSectionW
    // can return. The lookup below also shows that case does not matter in section names.
    ASSERT_TRUE(UpdateSettingsFile([&](IniText& ini) { ini.ReplaceSection(L"Playlist", tracks); }));
    EXPECT_EQ(IniSection(L"playlist").Text(L"Track1999"), L"C:\\Music\\é1999");
}

TEST_F(Settings, AFileThatWasLockedAtStartIsNotReplacedByDefaults) {
    ASSERT_TRUE(WriteWholeFile(g_settingsPath, "[Playback]\nVolume=40"));
    {
        // Share mode 0 makes other attempts to open the file fail while this handle lives. The
        // block closes it before SaveSettings, so the file stays unchanged because the load
        // failed, not because the lock still holds.
        const auto lock =
            win::OwnIfValid(CreateFileW(g_settingsPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        LoadSettings();
    }
    SaveSettings();
    EXPECT_EQ(ReadWholeFile(g_settingsPath), "[Playback]\nVolume=40");
}

TEST_F(Settings, AValueReadsBackAsItWasAndCannotAddASetting) {
    ASSERT_TRUE(UpdateSettingsFile([](IniText& ini) {
        ini.Set(L"A", L"Blanks", L" x ");
        ini.Set(L"A", L"Quotes", L"'x'");
        // Written as it stands, the line break would begin a new line and make Injected a setting
        // of its own.
        ini.Set(L"A", L"Lines", L"x\r\nInjected=1");
    }));
    const IniSection stored(L"A");
    EXPECT_EQ(stored.Text(L"Blanks"), L" x ");
    EXPECT_EQ(stored.Text(L"Quotes"), L"'x'");
    EXPECT_FALSE(stored.Find(L"Injected"));
}
