/*
 * Ties the settings file to the global variables through one table, kSections, whose entries pair
 * a key with a function that reads its text and one that writes it. LoadSettings and SaveSettings
 * both walk that table, so one new entry is enough to have a setting loaded and saved. Reading
 * checks each value alone; LoadSettings then corrects those that depend on others. The effect
 * values and recent files are loaded by a later call but saved with the rest, so a save between
 * the two loads would write the recent list as it stands then, empty at start.
 */
#include "core/settings.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <functional>

#include "core/ini.h"
#include "core/main_window.h"
#include "core/secret.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "core/ytdlp_path.h"

namespace {

// A key that is missing leaves its variable at the default.
struct Setting {
    // The pointer is kept as it is, so it must outlive the table; string literals do.
    const wchar_t* key;
    // Called only for a key that is present, though its text may be empty.
    std::function<void(const std::wstring& text)> read;
    std::function<std::wstring()> write;
};

// One bracketed part of the file. A key needs to be unique only within it: "Volume" is a
// percentage under Playback and a switch under Effects and Speech.
struct Section {
    const wchar_t* name;
    std::vector<Setting> settings;
};

// The base of all whole-number settings. `take` and `give` are copied into the two functions,
// because these live on in the table after this call has returned.
template <typename Take, typename Give>
Setting Integer(const wchar_t* key, Take take, Give give) {
    return {key,
            [take](const std::wstring& text) {
                // A key with nothing after it counts as missing. Without this test ParseInt would
                // make it 0 and overwrite the default.
                if (!text.empty()) take(ParseInt(text));
            },
            [give] { return std::to_wstring(give()); }};
}

// Any number but 0 is on; it is written back as 1.
template <typename Set, typename Get>
Setting Switch(const wchar_t* key, Set set, Get get) {
    return Integer(
        key, [set](int value) { set(value != 0); }, [get] { return get() ? 1 : 0; });
}

// Bool is bool or std::atomic<bool>. The variable is held by reference and must live as long as
// the table.
template <typename Bool>
Setting Flag(const wchar_t* key, Bool& flag) {
    // The cast reads the value out of an atomic, which itself cannot be copied out of the
    // function.
    return Switch(
        key, [&flag](bool on) { flag = on; }, [&flag] { return static_cast<bool>(flag); });
}

// A number out of range goes to the nearest limit: with 100 to 5000, 50 becomes 100 and 9000
// becomes 5000. Only reading clamps; writing gives the variable as it is.
Setting Clamped(const wchar_t* key, int& number, int low = INT_MIN, int high = INT_MAX) {
    return Integer(
        key, [&number, low, high](int value) { number = std::clamp(value, low, high); }, [&number] { return number; });
}

// One of 0 to `last`; anything else is 0.
Setting Choice(const wchar_t* key, int& choice, int last) {
    // There is no nearest choice in a list of modes, so a RepeatMode of 7 turns repeat off instead
    // of becoming the last mode.
    return Integer(
        key, [&choice, last](int value) { choice = value >= 0 && value <= last ? value : 0; },
        [&choice] { return choice; });
}

// The file holds whole per cents and the variable a fraction: 25 is read as 0.25 and written as 25
// again. The limits are fractions too, so a VolumeStep of 0 becomes 0.01, which is 1 in the file.
template <typename Float>
Setting Percent(const wchar_t* key, Float& fraction, float low, float high) {
    return Integer(
        key, [&fraction, low, high](int value) { fraction = std::clamp(static_cast<float>(value) / 100, low, high); },
        [&fraction] { return ToPercent(fraction); });
}

// `format` sets how many decimals survive a save: with "%.2f" a rate of 1.256 comes back as 1.26.
Setting Number(const wchar_t* key, float& number, const char* format, double low = -FLT_MAX, double high = FLT_MAX) {
    return {key,
            [&number, low, high](const std::wstring& text) {
                // Clamped while still a double, because the cast to float is only defined within
                // float's range. A text such as 1e300 stops at FLT_MAX.
                number = static_cast<float>(std::clamp(ParseNumber(text), low, high));
            },
            [&number, format] { return Utf8ToWide(FormatText(format, number)); }};
}

// An empty text is accepted here, unlike for a whole number: for DeviceName it means the default
// device. `maxLength` counts UTF-16 units.
Setting Text(const wchar_t* key, std::wstring& value, std::size_t maxLength) {
    return {key, [&value, maxLength](const std::wstring& text) { value = CutText(text, maxLength); },
            [&value] { return value; }};
}

// Kept in the file for the user to see and edit; nothing acts on them.
bool g_hardwareDecoding = true;
std::wstring g_videoOutput = L"gpu";

// A key that another user or computer protected. A portable copy keeps it for the day it comes home.
std::wstring g_foreignApiKey;

// RevealSecret gives nothing for a text it cannot open, and then the stored text itself is set
// aside so that WriteApiKey can put it back. Otherwise the first save on another computer would
// erase the key. A key typed by hand is used at once and goes through ProtectSecret at the next
// save.
void ReadApiKey(const std::wstring& stored) {
    g_youtubeApiKey = RevealSecret(stored);
    g_foreignApiKey = g_youtubeApiKey.empty() ? stored : L"";
}

// A usable key goes before the one set aside, so entering a new key replaces the foreign one in
// the file.
std::wstring WriteApiKey() { return g_youtubeApiKey.empty() ? g_foreignApiKey : ProtectSecret(g_youtubeApiKey); }

// The entries hold references to the variables, not their values, so building this table at start
// does not depend on the variables being initialized first. Within a section, the order of entries
// does not matter for reading, since rules that involve two settings are applied after the whole
// table is read.
const Section kSections[] = {
    {L"Playback",
     {
         Text(L"DeviceName", g_deviceName, 255),
         Clamped(L"RewindOnPauseMs", g_rewindOnPauseMs, 0),
         Flag(L"AllowAmplify", g_allowAmplify),
         Flag(L"RememberState", g_rememberState),
         Clamped(L"RememberPosMinutes", g_rememberPosMinutes),
         Flag(L"BringToFront", g_bringToFront),
         Flag(L"MinimizeToTray", g_minimizeToTray),
         Flag(L"LoadFolder", g_loadFolder),
         Flag(L"RegisterFileTypes", g_registerFileTypes),
         Percent(L"VolumeStep", g_volumeStep, 0.01f, 0.25f),
         Flag(L"ShowTitleInWindow", g_showTitleInWindow),
         Percent(L"Volume", g_volume, 0, 4),
         Number(L"Pitch", g_pitch, "%.1f", -12, 12),
         Number(L"Tempo", g_tempo, "%.1f", -75, 200),
         Number(L"Rate", g_rate, "%.2f", 0.25, 4),
         Flag(L"Shuffle", g_shuffle),
         Flag(L"AutoAdvance", g_autoAdvance),
         Choice(L"RepeatMode", g_repeatMode, kRepeatAll),
         Flag(L"PlaylistFollow", g_playlistFollow),
         Flag(L"CheckForUpdates", g_checkForUpdates),
         Flag(L"AllowMultipleInstances", g_allowMultipleInstances),
     }},
    {L"Advanced",
     {
         Clamped(L"BufferSize", g_bufferSize, 100, 5000),
         Clamped(L"UpdatePeriod", g_updatePeriod, 5, 500),
         Choice(L"TempoAlgorithm", g_tempoAlgorithm, 2),
         Flag(L"LegacyVolume", g_legacyVolume),
         Flag(L"DisableBatchDelay", g_disableBatchDelay),
         Number(L"EQBassFreq", g_eqBassFreq, "%.1f"),
         Number(L"EQMidFreq", g_eqMidFreq, "%.1f"),
         Number(L"EQTrebleFreq", g_eqTrebleFreq, "%.1f"),
     }},
    {L"SoundTouch",
     {
         Flag(L"AntiAliasFilter", g_soundTouchAntiAlias),
         Clamped(L"AAFilterLength", g_soundTouchFilterLength, 8, 128),
         Flag(L"QuickAlgorithm", g_soundTouchQuick),
         Clamped(L"SequenceMs", g_soundTouchSequenceMs, 0, 200),
         Clamped(L"SeekWindowMs", g_soundTouchSeekWindowMs, 0, 100),
         Clamped(L"OverlapMs", g_soundTouchOverlapMs, 0, 50),
         Flag(L"PreventClick", g_soundTouchPreventClick),
         Clamped(L"Algorithm", g_soundTouchInterpolation, 0, 2),
     }},
    {L"Speedy", {Flag(L"NonlinearSpeedup", g_speedyNonlinear)}},
    {L"Signalsmith",
     {
         Clamped(L"Preset", g_signalsmithPreset, 0, 1),
         Clamped(L"TonalityLimit", g_signalsmithTonalityLimit, 0, 20000),
     }},
    {L"Effects",
     {
         Clamped(L"ReverbAlgorithm", g_reverbAlgorithm, 0, 3),
         Flag(L"Volume", g_streamEffectEnabled[0]),
         Flag(L"Pitch", g_streamEffectEnabled[1]),
         Flag(L"Tempo", g_streamEffectEnabled[2]),
         Flag(L"Rate", g_streamEffectEnabled[3]),
         Clamped(L"CurrentEffect", g_currentEffect),
         Choice(L"RateStepMode", g_rateStepMode, 1),
     }},
    {L"MIDI",
     {
         Text(L"SoundFont", g_midiSoundFont, 259),
         Clamped(L"MaxVoices", g_midiMaxVoices, 1, 1000),
         Flag(L"SincInterp", g_midiSincInterp),
     }},
    {L"YouTube",
     {
         // Found anew at every start.
         {L"YtdlpPath", [](const std::wstring&) {}, GetYtdlpPath},
         {L"ApiKey", ReadApiKey, WriteApiKey},
         Switch(L"VideoMode", SetYouTubeVideoMode, GetYouTubeVideoMode),
     }},
    {L"Downloads", {Text(L"Path", g_downloadsPath, 511), Flag(L"OrganizeByFeed", g_organizeByFeed)}},
    {L"Recording",
     {
         Text(L"Path", g_recordingPath, 511),
         Text(L"Template", g_recordingTemplate, 511),
         Clamped(L"Format", g_recordingFormat, kRecordWav, kRecordFlac),
         Clamped(L"Bitrate", g_recordingBitrate),
     }},
    {L"Speech",
     {Flag(L"TrackChange", g_speakTrackChange), Flag(L"Volume", g_speakVolume), Flag(L"Effect", g_speakEffect)}},
    {L"Movement",
     {
         Flag(L"Seek1s", g_seekUnitEnabled[0]),
         Flag(L"Seek5s", g_seekUnitEnabled[1]),
         Flag(L"Seek10s", g_seekUnitEnabled[2]),
         Flag(L"Seek30s", g_seekUnitEnabled[3]),
         Flag(L"Seek1m", g_seekUnitEnabled[4]),
         Flag(L"Seek5m", g_seekUnitEnabled[5]),
         Flag(L"Seek10m", g_seekUnitEnabled[6]),
         Flag(L"Seek30m", g_seekUnitEnabled[7]),
         Flag(L"Seek1h", g_seekUnitEnabled[8]),
         Flag(L"Seek1t", g_seekUnitEnabled[9]),
         Flag(L"Seek5t", g_seekUnitEnabled[10]),
         Flag(L"Seek10t", g_seekUnitEnabled[11]),
         Flag(L"ChapterSeek", g_chapterSeek),
         Clamped(L"CurrentSeek", g_currentSeekUnit),
     }},
    {L"Video", {Flag(L"HardwareDecoding", g_hardwareDecoding), Text(L"VideoOutput", g_videoOutput, 63)}},
    {L"General",
     {
         {L"Language", [](const std::wstring& text) { g_languageSetting = WideToUtf8(CutText(text, 7)); },
          [] { return Utf8ToWide(g_languageSetting); }},
     }},
};

// Loading and saving both name the entries here, so they agree: File0 is the first in the list.
std::wstring RecentFileKey(std::size_t index) { return L"File" + std::to_wstring(index); }

}  // namespace

// The steps after the loop need the finished values of several settings, so they cannot move into
// the table's readers.
void LoadSettings() {
    // The sections below are opened by name alone, so the path has to be settled before the first
    // of them.
    ResolveSettingsPath();
    for (const Section& section : kSections) {
        const IniSection stored(section.name);
        for (const Setting& setting : section.settings) {
            if (const auto text = stored.Find(setting.key)) setting.read(*text);
        }
    }

    // The table admits up to 4, but without AllowAmplify the maximum is 1: a stored 250 is read as
    // 2.5 and ends as 1 here. The type is spelled out because g_volume is atomic.
    g_volume = std::min<float>(g_volume, GetMaximumVolume());
    // CurrentEffect is read without limits, so it may be any number until this line makes it a
    // usable index. With only the first effect enabled, a stored 2 or 99 becomes 0.
    g_currentEffect = KeepEnabledChoice(g_currentEffect, g_streamEffectEnabled, 0);
    // If every seek unit is switched off, the result is kDefaultSeekUnit, although it is off as
    // well.
    g_currentSeekUnit = KeepEnabledChoice(g_currentSeekUnit, g_seekUnitEnabled, kDefaultSeekUnit);
    SetYtdlpPath(FindYtdlp());
    // The system's language goes into the setting itself, so the next save stores it and later
    // starts use the stored one.
    if (g_languageSetting.empty()) g_languageSetting = GetSystemLanguage();
    SetLanguage(g_languageSetting.c_str());
}

// Replaces the list in memory instead of adding to it, so a second call does not double the
// entries.
void LoadEffectSettingsAndRecentFiles() {
    LoadEffectSettings();
    const IniSection stored(L"RecentFiles");
    g_recentFiles.clear();
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        std::wstring path = stored.Text(RecentFileKey(i));
        // Gaps are closed: with only File0 and File2 present, the list has two entries, and the
        // next save names them File0 and File1.
        if (!path.empty()) g_recentFiles.push_back(std::move(path));
    }
}

// Everything is written within one UpdateSettingsFile call, from the values the variables have at
// that moment.
void SaveSettings() {
    UpdateSettingsFile([](IniText& ini) {
        for (const Section& section : kSections) {
            for (const Setting& setting : section.settings) ini.Set(section.name, setting.key, setting.write());
        }
        SaveEffectSettings(ini);

        std::vector<IniEntry> recent;
        // The size is taken before the entry is added, so numbering starts at 0.
        for (const std::wstring& path : g_recentFiles) recent.push_back({RecentFileKey(recent.size()), path});
        // The section is replaced as a whole, because a list that shrank from ten to three would
        // otherwise leave File3 to File9 behind for the next load.
        ini.ReplaceSection(L"RecentFiles", recent);
    });
}
