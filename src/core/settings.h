// Every setting, with its default. The UI thread writes them; the atomic ones are read by the DSPs as well.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

// Playback
inline std::wstring g_deviceName;  // empty: the default device
inline int g_rewindOnPauseMs = 0;
inline bool g_allowAmplify = false;
inline bool g_rememberState = false;
inline int g_rememberPosMinutes = 0;  // 0: no resume positions
inline bool g_bringToFront = true;
inline bool g_minimizeToTray = true;
inline bool g_loadFolder = false;
inline bool g_registerFileTypes = false;
inline float g_volumeStep = 0.02f;
inline bool g_showTitleInWindow = true;
inline std::atomic<float> g_volume = 1;
inline float g_pitch = 0;  // semitones
inline float g_tempo = 0;  // per cent above normal
inline float g_rate = 1;
inline bool g_shuffle = false;
inline bool g_autoAdvance = true;
enum : int { kRepeatOff, kRepeatTrack, kRepeatAll };
inline int g_repeatMode = kRepeatOff;
inline bool g_playlistFollow = true;
inline bool g_checkForUpdates = true;
inline bool g_allowMultipleInstances = false;

inline float GetMaximumVolume() { return g_allowAmplify ? 4 : 1; }

// Advanced
inline int g_bufferSize = 500;    // ms
inline int g_updatePeriod = 100;  // ms
inline int g_tempoAlgorithm = 0;
inline std::atomic<bool> g_legacyVolume = false;
inline bool g_disableBatchDelay = false;
inline float g_eqBassFreq = 50;
inline float g_eqMidFreq = 1000;
inline float g_eqTrebleFreq = 12000;

// The tempo algorithms
inline bool g_soundTouchAntiAlias = true;
inline int g_soundTouchFilterLength = 32;
inline bool g_soundTouchQuick = false;
inline int g_soundTouchSequenceMs = 82;
inline int g_soundTouchSeekWindowMs = 28;
inline int g_soundTouchOverlapMs = 8;
inline bool g_soundTouchPreventClick = false;
inline int g_soundTouchInterpolation = 1;
inline bool g_speedyNonlinear = true;
inline int g_signalsmithPreset = 0;
inline int g_signalsmithTonalityLimit = 0;  // Hz; 0: none

// Effects
inline int g_reverbAlgorithm = 0;
// Whether volume, pitch, tempo and rate take part in the effect cycle.
inline std::array<bool, 4> g_streamEffectEnabled = {true, false, false, false};
inline int g_currentEffect = 0;
inline int g_rateStepMode = 0;  // 1: by semitones
inline std::wstring g_convolutionIR;

// MIDI
inline std::wstring g_midiSoundFont;
inline int g_midiMaxVoices = 128;
inline bool g_midiSincInterp = false;

// YouTube
inline std::wstring g_youtubeApiKey;

// Downloads
inline std::wstring g_downloadsPath;
inline bool g_organizeByFeed = false;

// Recording
constexpr wchar_t kDefaultRecordingTemplate[] = L"%Y-%m-%d_%H-%M-%S";
enum : int { kRecordWav, kRecordMp3, kRecordOgg, kRecordFlac };
inline std::wstring g_recordingPath;
inline std::wstring g_recordingTemplate = kDefaultRecordingTemplate;
inline int g_recordingFormat = kRecordWav;
inline int g_recordingBitrate = 192;  // kbit/s

// Speech
inline bool g_speakTrackChange = false;
inline bool g_speakVolume = true;
inline bool g_speakEffect = true;

// Movement
constexpr int kSeekUnitCount = 12;
constexpr int kChapterSeekUnit = kSeekUnitCount;
constexpr int kDefaultSeekUnit = 1;
inline std::array<bool, kSeekUnitCount> g_seekUnitEnabled = {false, true};
inline bool g_chapterSeek = true;
inline int g_currentSeekUnit = kDefaultSeekUnit;

// General
inline std::string g_languageSetting;
constexpr std::size_t kMaxRecentFiles = 10;
inline std::vector<std::wstring> g_recentFiles;  // newest first

// Reads everything but the effect values and the recent files, and applies the language.
void LoadSettings();
// Needs the audio engine, which decodes the impulse response.
void LoadEffectSettingsAndRecentFiles();
void SaveSettings();

// `current` when it is one of the enabled choices, else the first enabled one, else `fallback`.
template <std::size_t Count>
int KeepEnabledChoice(int current, const std::array<bool, Count>& enabled, int fallback) {
    if (current >= 0 && current < static_cast<int>(Count) && enabled[current]) return current;
    for (std::size_t i = 0; i < Count; ++i) {
        if (enabled[i]) return static_cast<int>(i);
    }
    return fallback;
}
