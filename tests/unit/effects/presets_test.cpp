/*
 * Takes effect settings and named presets through a settings file and back. Tests set every
 * parameter to an unusual value, save, restore the defaults and load, so that a value can only
 * match if it came from the file. Others write the file by hand to show how junk, gaps and
 * contradictions are read, or follow the list of names through saving and deleting.
 */
#include "effects/presets.h"

#include "core/ini.h"
#include "core/paths.h"
#include "effects/rig.h"
#include "platform/win/handles.h"

namespace {

using Names = std::vector<std::wstring>;

class EffectFile : public EffectRig {
protected:
    // A file of its own, as several test programs run side by side.
    EffectFile() { g_settingsPath = MakeAbsolute(L"effects-" + std::to_wstring(GetCurrentProcessId()) + L".ini"); }
    ~EffectFile() override { DeleteFileW(g_settingsPath.c_str()); }

    // Away from the defaults, and different for neighbouring parameters.
    static float OddValue(int id) {
        const EffectParameter& parameter = *GetEffectParameterInfo(id);
        return std::round(std::lerp(parameter.minimum, parameter.maximum, 0.2f + id / 100.0f) * 100) / 100;
    }

    static void MakeOddSetUp() {
        for (int id = 0; id < kEffectParameterCount; ++id) SetEffectParameterValue(id, OddValue(id));
        SetReverbAlgorithm(kDx8Reverb);
        SetDspEffectEnabled(kEqGroup, true);
        SetDspEffectEnabled(kSpatialAudioGroup, true);
    }

    // Lower ids are left out because not every load covers them: a preset, for one, leaves the
    // volume alone. The group check also fails if an effect is on that should be off.
    static void ExpectOddSetUp(int firstId) {
        for (int id = firstId; id < kEffectParameterCount; ++id)
            EXPECT_FLOAT_EQ(GetEffectParameterValue(id), OddValue(id)) << id;
        for (int group = kEchoGroup; group < kEffectGroupCount; ++group) {
            EXPECT_EQ(IsDspEffectEnabled(group), group == kEqGroup || group == kSpatialAudioGroup) << group;
        }
    }
};

TEST_F(EffectFile, TheSettingsComeBackAndJunkIsBroughtIntoRange) {
    MakeOddSetUp();
    SaveSettings();
    Restore();
    LoadEffectSettingsAndRecentFiles();
    ExpectOddSetUp(kReverbMix);

    WriteWholeFile(g_settingsPath, "[DSPParams]\nEchoDelay=1e999\nEchoMix=\nCompRatio=nan\nStereoWidth=-5");
    LoadEffectSettingsAndRecentFiles();
    // A number too large for the type lands on the maximum, and a negative one on the minimum. A
    // value that is not a number becomes 1, and an empty one 30 rather than 0.
    EXPECT_EQ(GetEffectParameterValue(kEchoDelay), 2000);
    EXPECT_EQ(GetEffectParameterValue(kEchoMix), 30);
    EXPECT_EQ(GetEffectParameterValue(kCompRatio), 1);
    EXPECT_EQ(GetEffectParameterValue(kStereoWidth), 0);
}

TEST_F(EffectFile, APresetHoldsEverythingButTheVolume) {
    MakeOddSetUp();
    g_streamEffectEnabled = {false, true, false, true};
    // Quotes and characters beyond the ANSI range must survive both as an entry in the list and as
    // part of a section name.
    ASSERT_TRUE(SaveEffectPreset(L"\"Église 夜\""));
    Restore();
    // On before loading, so that the check of the groups proves that a preset also switches
    // effects off.
    SetDspEffectEnabled(kEchoGroup, true);

    ASSERT_TRUE(LoadEffectPreset(ReadEffectPresetNames().at(0)));
    ExpectOddSetUp(kPitch);
    // Still at the restored default, although the volume was different when the preset was saved.
    EXPECT_EQ(g_volume, 1);
    EXPECT_EQ(g_reverbAlgorithm, kDx8Reverb);
    EXPECT_EQ(g_streamEffectEnabled, (std::array{false, true, false, true}));
}

TEST_F(EffectFile, AHandWrittenPresetChangesOnlyWhatItNames) {
    WriteWholeFile(g_settingsPath,
                   "[Presets]\nCount=2000000000\nName0=\nName1=Few\n"
                   "[Preset_Few]\nPitch=99\nTempo=20\nParam2=35\nReverbAlgorithm=9\n[Preset_Broken]\nTempo=50");
    // The count is far beyond what the file holds, and the empty Name0 is passed over without
    // ending the list.
    EXPECT_EQ(ReadEffectPresetNames(), Names{L"Few"});
    MakeOddSetUp();
    // Its section exists, but without the entries of a preset the load fails and must leave every
    // value as it was.
    EXPECT_FALSE(LoadEffectPreset(L"Broken"));
    ExpectOddSetUp(kVolume);

    ASSERT_TRUE(LoadEffectPreset(L"Few"));
    ExpectOddSetUp(kReverbMix);
    // Pitch 99 is held at 12. Tempo is given twice, and Param2=35 wins over Tempo=20. Algorithm 9
    // does not exist and ends as kI3dl2Reverb.
    EXPECT_EQ(std::tuple(g_pitch, g_tempo, g_rate, g_reverbAlgorithm), std::tuple(12, 35, 1, kI3dl2Reverb));
}

TEST_F(EffectFile, TheListFollowsSavingAndDeleting) {
    for (const wchar_t* name : {L"Rock", L"Talk", L"Rock", L"Hall"}) EXPECT_TRUE(SaveEffectPreset(name));
    EXPECT_FALSE(SaveEffectPreset(L""));
    EXPECT_TRUE(DeleteEffectPreset(L"Talk"));
    EXPECT_FALSE(DeleteEffectPreset(L"Talk"));
    EXPECT_FALSE(LoadEffectPreset(L"Talk"));
    // Saving Rock twice left one entry in its first place, and Hall moved up into the gap that
    // Talk left.
    EXPECT_EQ(ReadEffectPresetNames(), (Names{L"Rock", L"Hall"}));
    // Three names were stored and two remain, so the last numbered entry has to go as well.
    EXPECT_FALSE(IniSection(L"Presets").Find(L"Name2"));

    // The list tells rock from Rock, but section names ignore case. Deleting one must therefore
    // not take the other's values with it.
    EXPECT_TRUE(SaveEffectPreset(L"rock"));
    EXPECT_TRUE(DeleteEffectPreset(L"rock"));
    EXPECT_TRUE(LoadEffectPreset(L"Rock"));

    // While another program holds the file, nothing is claimed.
    const win::Handle holder(
        CreateFileW(g_settingsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The holder shares reading only, so the file can be read but not written. It closes at the
    // end of the test body, before the fixture deletes the file.
    EXPECT_FALSE(SaveEffectPreset(L"Lost"));
    EXPECT_FALSE(DeleteEffectPreset(L"Rock"));
}

}  // namespace
