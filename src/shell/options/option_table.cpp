/*
 * Keeps one ordered table of the dialog's settings and runs through it twice: once to fill the
 * controls and once, on OK, to take them back. During the second run, an entry's apply function is
 * called only if its take function reports a change. The entries for the device, the rewind time,
 * the effects and the language have logic of their own, and the others come from the factories of
 * option.h. The device entry remembers between the runs what it listed, so ShowSettings has to
 * come before TakeSettings.
 */
#include "shell/options/option_table.h"

#include <climits>

#include "core/dialog.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/translation.h"
#include "effects/chain.h"
#include "playback/audio_engine.h"
#include "playback/seek_units.h"
#include "playback/volume.h"
#include "resources/options_ids.h"
#include "shell/file_types.h"
#include "shell/options/option.h"

namespace {

// The device list as the dialog showed it: the system's may change while the dialog is open.
std::vector<AudioDevice> g_listedDevices;
// An index into g_listedDevices, not a device number. It stays 0 when no listed device is in use.
int g_shownDevice = 0;

// Keeps the list and the names in the same order, so that the item chosen later can be looked up
// in g_listedDevices.
void ShowDevices(HWND dialog) {
    g_listedDevices = ListAudioDevices();
    g_shownDevice = 0;
    std::vector<std::wstring> names;
    for (const AudioDevice& device : g_listedDevices) {
        // The count of names so far is the index that this device is about to get: with two names
        // before it, it is item 2.
        if (device.in_use) g_shownDevice = static_cast<int>(names.size());
        names.push_back(device.name);
    }
    FillComboBox(dialog, IDC_OUTPUT_DEVICE, names, g_shownDevice);
}

// Only another choice switches: that opens the stream anew and ends a recording.
bool TakeDevice(HWND dialog) {
    const int item = GetComboSelection(dialog, IDC_OUTPUT_DEVICE);
    // No selection, or the item that was shown, leaves the running stream alone. The comparison is
    // between list positions, which works because the list is not read again while the dialog is
    // open.
    if (item < 0 || item == g_shownDevice) return false;
    if (!SwitchAudioDevice(g_listedDevices[item].number)) SpeakTranslated("Failed to switch audio device");
    return true;
}

// Here an empty field, and a number too large, mean no rewind.
Option RewindField(int id, int& setting) {
    // The range takes in every int that is not negative, so the ordinary take function refuses
    // only text that is not a number, once the cases below are dealt with.
    Option field = NumberField(id, setting, 0, INT_MAX);
    // The capture copies the ordinary take function before the assignment replaces it. Calling
    // field.take from inside would not reach the ordinary one.
    field.take = [id, &setting, takeNumber = field.take](HWND dialog) {
        // An empty optional compares as less than any number, so "abc" is not taken for "too
        // large": it goes on to takeNumber, which leaves the setting as it was. 3000000000 is
        // above INT_MAX and stores 0.
        const bool none = GetControlText(dialog, id).empty() || ReadDigits(dialog, id) > INT_MAX;
        return none ? Store(setting, 0) : takeNumber(dialog);
    };
    return field;
}

// The same index picks the check box and its flag, so g_seekUnits and g_seekUnitEnabled must keep
// the same order.
Option SeekUnitBox(int unit) { return CheckBox(g_seekUnits[unit].check_box, g_seekUnitEnabled[unit]); }

// These effects are switched through functions instead of a stored flag, so the switch takes
// effect inside take and the entries need no apply function.
Option EffectBox(int id, EffectGroup group) {
    return {[id, group](HWND dialog) { SetChecked(dialog, id, IsDspEffectEnabled(group)); },
            [id, group](HWND dialog) {
                const bool before = IsDspEffectEnabled(group);
                SetDspEffectEnabled(group, IsChecked(dialog, id));
                // The state is asked for again instead of trusting the check box, so an effect
                // that did not switch is not reported as changed.
                return IsDspEffectEnabled(group) != before;
            }};
}

// Runs after the new amplification setting is stored, so the maximum is asked for under that
// setting. It only lowers the volume: one that is within the maximum stays.
void LimitVolume() {
    if (g_volume > GetMaximumVolume()) SetVolume(GetMaximumVolume());
}

// Called only after the check box has changed the setting, so the flag already holds the new
// choice, and an OK without that change leaves the registration alone.
void ApplyFileTypes() { g_registerFileTypes ? RegisterAllFileTypes() : UnregisterFileTypes(); }

void ApplyLanguage() {
    // Comes first, so that the menu and the message below are made after the switch to the new
    // language.
    SetLanguage(g_languageSetting.c_str());
    // Full-screen video has no menu bar, and gets a new one when it ends.
    if (GetMenu(g_mainWindow)) InstallMainMenu();
    ShowMessage(GetMessageBoxOwner(), Translate("Language change will fully apply after restart."), kProductTitle,
                MB_ICONINFORMATION);
}

// OK takes them from top to bottom. So the effects come after the frequencies that they start with, the device after
// all that a reopened file uses, and the language, which waits in a message box, last.
const Option kOptions[] = {
    // Playback
    CheckBox(IDC_ALLOW_AMPLIFY, g_allowAmplify).Then(LimitVolume),
    CheckBox(IDC_REMEMBER_STATE, g_rememberState),
    NumberChoice(IDC_REMEMBER_POSITION, g_rememberPosMinutes, {{0, 5, 10, 20, 30, 45, 60}, 0, L" minutes"}),
    CheckBox(IDC_BRING_TO_FRONT, g_bringToFront),
    CheckBox(IDC_LOAD_FOLDER, g_loadFolder),
    CheckBox(IDC_MINIMIZE_TO_TRAY, g_minimizeToTray),
    CheckBox(IDC_TITLE_IN_WINDOW, g_showTitleInWindow).Then(UpdateWindowTitle),
    CheckBox(IDC_AUTO_ADVANCE, g_autoAdvance),
    CheckBox(IDC_FOLLOW_PLAYBACK, g_playlistFollow),
    CheckBox(IDC_CHECK_FOR_UPDATES, g_checkForUpdates),
    CheckBox(IDC_MULTIPLE_INSTANCES, g_allowMultipleInstances),
    CheckBox(IDC_REGISTER_FILE_TYPES, g_registerFileTypes).Then(ApplyFileTypes),
    RewindField(IDC_REWIND_ON_PAUSE, g_rewindOnPauseMs),
    PercentChoice(IDC_VOLUME_STEP, g_volumeStep, {{1, 2, 5, 10, 15, 20, 25}, 2, L"%"}),

    // Recording and Downloads
    TextField(IDC_RECORDING_FOLDER, g_recordingPath, 511),
    TextField(IDC_RECORDING_TEMPLATE, g_recordingTemplate, 511),
    Choice(IDC_RECORDING_FORMAT, g_recordingFormat, {L"WAV (lossless)", L"MP3", L"OGG Vorbis", L"FLAC (lossless)"}),
    NumberChoice(IDC_RECORDING_BITRATE, g_recordingBitrate, {{128, 160, 192, 224, 256, 320}, 192, L" kbps"}),
    TextField(IDC_DOWNLOADS_FOLDER, g_downloadsPath, 259),
    CheckBox(IDC_ORGANIZE_BY_FEED, g_organizeByFeed),

    // Speech
    CheckBox(IDC_SPEAK_TRACK_CHANGE, g_speakTrackChange),
    CheckBox(IDC_SPEAK_VOLUME, g_speakVolume),
    CheckBox(IDC_SPEAK_EFFECT, g_speakEffect),

    // Movement
    SeekUnitBox(0),
    SeekUnitBox(1),
    SeekUnitBox(2),
    SeekUnitBox(3),
    SeekUnitBox(4),
    SeekUnitBox(5),
    SeekUnitBox(6),
    SeekUnitBox(7),
    SeekUnitBox(8),
    SeekUnitBox(9),
    SeekUnitBox(10),
    SeekUnitBox(11),
    CheckBox(IDC_SEEK_CHAPTER, g_chapterSeek),

    // Advanced
    NumberChoice(IDC_BUFFER_SIZE, g_bufferSize, {{100, 200, 300, 500, 1000, 2000}, 500, L" ms"}).Then(ApplyBuffering),
    NumberChoice(IDC_UPDATE_PERIOD, g_updatePeriod, {{5, 10, 20, 50, 100, 200}, 100, L" ms"}).Then(ApplyBuffering),
    Choice(IDC_TEMPO_ALGORITHM, g_tempoAlgorithm,
           {L"SoundTouch (BASS_FX) - Fast, good for speech", L"Speedy (Google) - Nonlinear speech speedup",
            L"Signalsmith Stretch - High quality time/pitch"}),
    NumberField(IDC_EQ_BASS, g_eqBassFreq, 20, 500),
    NumberField(IDC_EQ_MID, g_eqMidFreq, 200, 5000),
    NumberField(IDC_EQ_TREBLE, g_eqTrebleFreq, 2000, 20000),
    CheckBox(IDC_LEGACY_VOLUME, g_legacyVolume).Then(ApplyEnabledEffects),
    CheckBox(IDC_DISABLE_BATCH_DELAY, g_disableBatchDelay),

    // YouTube
    TextField(IDC_API_KEY, g_youtubeApiKey, 511),

    // The tempo algorithms
    CheckBox(IDC_ANTI_ALIAS, g_soundTouchAntiAlias),
    NumberChoice(IDC_FILTER_LENGTH, g_soundTouchFilterLength, {{8, 16, 32, 64, 128}, 32, L""}),
    CheckBox(IDC_QUICK_ALGORITHM, g_soundTouchQuick),
    CheckBox(IDC_PREVENT_CLICK, g_soundTouchPreventClick),
    Choice(IDC_INTERPOLATION, g_soundTouchInterpolation, {L"Linear", L"Cubic", L"Shannon"}),
    NumberField(IDC_SEQUENCE, g_soundTouchSequenceMs, 0, 200),
    NumberField(IDC_SEEK_WINDOW, g_soundTouchSeekWindowMs, 0, 100),
    NumberField(IDC_OVERLAP, g_soundTouchOverlapMs, 0, 50),
    CheckBox(IDC_NONLINEAR_SPEEDUP, g_speedyNonlinear),
    Choice(IDC_QUALITY_PRESET, g_signalsmithPreset, {L"Default (higher quality)", L"Cheaper (lower CPU)"}),
    NumberField(IDC_TONALITY_LIMIT, g_signalsmithTonalityLimit, 0, 20000),

    // MIDI
    TextField(IDC_SOUND_FONT, g_midiSoundFont, 259),
    NumberField(IDC_MAX_VOICES, g_midiMaxVoices, 1, 1000),
    CheckBox(IDC_SINC_INTERPOLATION, g_midiSincInterp),

    // Effects
    CheckBox(IDC_EFFECT_VOLUME, g_streamEffectEnabled[kVolume]),
    CheckBox(IDC_EFFECT_PITCH, g_streamEffectEnabled[kPitch]),
    CheckBox(IDC_EFFECT_TEMPO, g_streamEffectEnabled[kTempo]),
    CheckBox(IDC_EFFECT_RATE, g_streamEffectEnabled[kRate]),
    Choice(IDC_RATE_STEP, g_rateStepMode, {L"0.01x", L"Semitone"}),
    Choice(IDC_REVERB, g_reverbAlgorithm, {L"Off", L"Freeverb (Musical)", L"DX8 (DirectX)", L"I3DL2 (Environmental)"})
        .Then([] { SetReverbAlgorithm(g_reverbAlgorithm); }),
    EffectBox(IDC_ECHO, kEchoGroup),
    EffectBox(IDC_EQ, kEqGroup),
    EffectBox(IDC_COMPRESSOR, kCompressorGroup),
    EffectBox(IDC_STEREO_WIDTH, kStereoWidthGroup),
    EffectBox(IDC_CENTER_CANCEL, kCenterCancelGroup),
    EffectBox(IDC_CONVOLUTION, kConvolutionGroup),
    EffectBox(IDC_3D_AUDIO, kSpatialAudioGroup),

    // Playback again
    {ShowDevices, TakeDevice},
    Choice(
        IDC_LANGUAGE, {L"English", L"Français"}, [] { return g_languageSetting == "fr" ? 1 : 0; },
        [](int item) { return Store(g_languageSetting, item == 1 ? "fr" : "en"); })
        .Then(ApplyLanguage),
};

// With nothing enabled, the current choice stays.
void MoveOffDisabledChoices() {
    // The chapter unit has a flag of its own, g_chapterSeek, instead of a box among the numbered
    // units. While it is the current unit and that flag is on, it stays; otherwise the enabled
    // units decide.
    if (g_currentSeekUnit != kChapterSeekUnit || !g_chapterSeek) {
        g_currentSeekUnit = KeepEnabledChoice(g_currentSeekUnit, g_seekUnitEnabled, g_currentSeekUnit);
    }
    g_currentEffect = KeepEnabledChoice(g_currentEffect, g_streamEffectEnabled, g_currentEffect);
}

}  // namespace

void ShowSettings(HWND dialog) {
    // Only the show functions run here, so filling the dialog calls no apply function.
    for (const Option& option : kOptions) option.show(dialog);
}

void TakeSettings(HWND dialog) {
    for (const Option& option : kOptions) {
        // The program may have been closed while a message box waited. Controls that are gone would read as cleared.
        if (!IsWindow(dialog)) return;
        // Take has to run first, because apply reads the stored setting. Many entries have no
        // apply function, hence the test for null. Buffer size and update period share one, so
        // changing both calls it twice, the first time with the old update period.
        if (option.take(dialog) && option.apply) option.apply();
    }
    // Has to wait for the whole table, since the boxes for seek units and effects decide which
    // choices are still enabled.
    MoveOffDisabledChoices();
}
