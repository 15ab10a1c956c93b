/*
 * Finds the function for a command number and runs it. RunCommand handles IDM_NEXT itself, since
 * that command uses the argument, then looks for an exact number in kCommands and finally for a
 * block of numbers in kCommandRanges. The first match ends the search, and an unknown number does
 * nothing. The functions in kCommands take no parameters, so lambdas and the two templates supply
 * fixed arguments, and VideoOnly adds a condition.
 */
#include "shell/commands.h"

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/text_dialog.h"
#include "core/translation.h"
#include "effects/commands.h"
#include "effects/parameters.h"
#include "effects/preset_menu.h"
#include "online/podcasts/podcasts_dialog.h"
#include "online/radio/radio_dialog.h"
#include "online/radio/station_dialog.h"
#include "online/scheduler/scheduler_dialog.h"
#include "playback/audio_engine.h"
#include "playback/playlist.h"
#include "playback/playlist_input.h"
#include "playback/recording.h"
#include "playback/resume.h"
#include "playback/seek_units.h"
#include "playback/stream_info.h"
#include "playback/transport.h"
#include "playback/video/video_commands.h"
#include "playback/video/video_window.h"
#include "playback/volume.h"
#include "playback/windows/bookmarks.h"
#include "playback/windows/playlist_manager.h"
#include "playback/windows/prompts.h"
#include "playback/windows/song_history.h"
#include "resources/ids.h"
#include "shell/main_menu.h"
#include "shell/options/layout_audit.h"
#include "shell/options/options_dialog.h"
#include "shell/tray.h"
#include "youtube/clear_cache_command.h"
#include "youtube/updates/update_check.h"
#include "youtube/updates/ytdlp_report.h"
#include "youtube/youtube_dialog.h"

#include <shellapi.h>

namespace {

// DestroyWindow leads straight to WM_DESTROY; no WM_CLOSE comes before it.
void Exit() { DestroyWindow(g_mainWindow); }

void ToggleShuffle() {
    // Changed first, because the announcement, the check mark and the saved settings must all
    // reflect the new value.
    g_shuffle = !g_shuffle;
    SpeakTranslated(g_shuffle ? "Shuffle on" : "Shuffle off");
    UpdateShuffleCheckMark();
    SaveSettings();
}

void OpenReadme() {
    const std::wstring path = JoinPath(GetExeFolder(), L"docs\\readme.txt");
    const HINSTANCE result = ShellExecuteW(g_mainWindow, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW reports success with a value above 32. The result only has the type of a
    // handle, so it is compared as a number.
    if (reinterpret_cast<INT_PTR>(result) > 32) return;
    ShowMessage(g_mainWindow,
                Translate("Could not open readme.txt. Make sure the docs folder is present alongside Lirabel.exe."),
                Translate("Readme"), MB_ICONWARNING);
}

void ShowPluginReport() {
    ShowMessage(g_mainWindow, FormatPluginReport(), Translate("Loaded Plugins"), MB_ICONINFORMATION);
}

// `text` is called when the command runs, so it describes what is playing at that moment.
struct TagView {
    const wchar_t* caption;
    std::wstring (*text)();
};

// The place in this table is the command's offset from IDM_SHOW_TAG_FIRST: offset 0 shows the
// title and offset 3 the year. Reordering the rows would therefore make commands show the wrong
// tag.
constexpr TagView kTagViews[] = {
    {L"Title", GetTitleText},       {L"Artist", GetArtistText},   {L"Album", GetAlbumText},
    {L"Year", GetYearText},         {L"Track", GetTrackText},     {L"Genre", GetGenreText},
    {L"Comment", GetCommentText},   {L"Bitrate", GetBitrateText}, {L"Duration", GetDurationText},
    {L"Filename", GetFileNameText},
};

void ShowTag(int index) { ShowTextDialog(kTagViews[index].caption, kTagViews[index].text()); }

// The effect keys reach the volume too, but know nothing of the video player.
template <auto Change, auto... Arguments>
void ChangeEffect() {
    // The arguments belong to the template, which leaves a function without parameters that fits
    // Command::run: ChangeEffect<AdjustCurrentEffect, -1> calls AdjustCurrentEffect(-1).
    // ApplyVolume has to follow, so that it passes on the changed value.
    Change(Arguments...);
    ApplyVolume();
}

// Outside video mode the command is silently ignored. The mode is tested when the command runs,
// not when the table is built, so VideoOnly<SelectVideoSubtitle, 0> calls SelectVideoSubtitle(0)
// only during a video.
template <auto Run, auto... Arguments>
void VideoOnly() {
    if (g_mediaMode == kMediaVideo) Run(Arguments...);
}

// `run` is a plain function pointer, so a lambda in the table cannot capture anything. Values such
// as g_volume are globals and are read at the time of the command.
struct Command {
    int id;
    void (*run)();
};

// Searched from the top, so a number entered twice would run its first row only. Several numbers
// may share a function, as IDM_EXIT and IDM_TRAY_EXIT do. A row for IDM_NEXT would have no effect,
// since RunCommand returns before the search.
constexpr Command kCommands[] = {
    // File and help
    {IDM_OPEN_FILE, ShowOpenFileDialog},
    {IDM_ADD_FOLDER, AddFolderToPlaylist},
    {IDM_PODCASTS, ShowPodcastsDialog},
    {IDM_PLAYLIST, ShowPlaylistManager},
    {IDM_OPEN_URL, ShowOpenUrlDialog},
    {IDM_SONG_HISTORY, ShowSongHistoryDialog},
    {IDM_OPTIONS, ShowOptionsDialog},
    {IDM_EXIT, Exit},
    {IDM_README, OpenReadme},
    {IDM_LOADED_PLUGINS, ShowPluginReport},
    {IDM_AUDIT_LAYOUT, AuditDialogLayout},
    {IDM_CHECK_UPDATES, [] { StartUpdateCheck(g_mainWindow, false); }},
    {IDM_TEST_YOUTUBE, TestYouTubePlayback},

    // Radio and scheduler
    {IDM_RADIO, ShowRadioDialog},
    {IDM_ADD_STREAM_TO_FAVORITES, AddPlayingStreamToFavorites},
    {IDM_SCHEDULE, ShowSchedulerDialog},

    // The window and the tray
    {IDM_HIDE_TO_TRAY, [] { HideToTray(g_mainWindow); }},
    {IDM_TRAY_RESTORE, [] { RestoreFromTray(g_mainWindow); }},
    {IDM_TOGGLE_WINDOW, [] { ToggleWindowVisibility(g_mainWindow); }},
    {IDM_TRAY_EXIT, Exit},

    // YouTube
    {IDM_YOUTUBE, [] { ShowYouTubeDialog(g_mainWindow); }},
    {IDM_CLEAR_YOUTUBE_CACHE, AskToClearYouTubeCache},

    // Transport
    {IDM_PLAY, StartPlayback},
    {IDM_PAUSE, PausePlayback},
    {IDM_PLAY_PAUSE, TogglePlayPause},
    {IDM_STOP, StopPlayback},
    {IDM_PREVIOUS, PlayPreviousEntry},
    {IDM_SHUFFLE, ToggleShuffle},
    {IDM_REPEAT, CycleRepeatMode},
    {IDM_SEEK_BACKWARD, [] { SeekByCurrentUnit(-1); }},
    {IDM_SEEK_FORWARD, [] { SeekByCurrentUnit(+1); }},
    {IDM_PREV_SEEK_UNIT, [] { CycleSeekUnit(-1); }},
    {IDM_NEXT_SEEK_UNIT, [] { CycleSeekUnit(+1); }},
    {IDM_BEGINNING, [] { SeekTo(0); }},
    {IDM_JUMP_TO_TIME, ShowJumpToTimeDialog},
    {IDM_VOLUME_UP, [] { SetVolume(g_volume + g_volumeStep); }},
    {IDM_VOLUME_DOWN, [] { SetVolume(g_volume - g_volumeStep); }},
    {IDM_MUTE, ToggleMute},
    {IDM_DEVICE_MENU, [] { ShowAudioDeviceMenu(g_mainWindow); }},
    {IDM_ADD_BOOKMARK, BookmarkPosition},
    {IDM_BOOKMARKS, ShowBookmarksDialog},
    {IDM_TOGGLE_RECORDING, ToggleRecording},

    // Video
    {IDM_FULLSCREEN, [] { ToggleFullscreen(g_mainWindow); }},
    {IDM_CYCLE_SUBTITLES, VideoOnly<CycleVideoSubtitles>},
    {IDM_LOAD_SUBTITLE, VideoOnly<ShowLoadSubtitleDialog>},
    {IDM_SUBTITLES_OFF, VideoOnly<SelectVideoSubtitle, 0>},
    {IDM_CYCLE_AUDIO_TRACK, VideoOnly<CycleVideoAudioTrack>},
    {IDM_CYCLE_ASPECT, VideoOnly<CycleVideoAspect>},
    {IDM_SCREENSHOT, VideoOnly<TakeVideoScreenshot>},

    // Spoken information
    {IDM_SPEAK_ELAPSED, SpeakElapsedTime},
    {IDM_SPEAK_REMAINING, SpeakRemainingTime},
    {IDM_SPEAK_TOTAL, SpeakTotalTime},
    {IDM_SPEAK_SEEK_UNIT, SpeakSeekUnit},
    {IDM_SPEAK_NOW_PLAYING, SpeakNowPlaying},
    {IDM_SPEAK_TITLE, SpeakNowPlaying},
    {IDM_SPEAK_ARTIST, SpeakArtist},
    {IDM_SPEAK_ALBUM, SpeakAlbum},
    {IDM_SPEAK_YEAR, SpeakYear},
    {IDM_SPEAK_TRACK_NUMBER, SpeakTrackNumber},
    {IDM_SPEAK_GENRE, SpeakGenre},
    {IDM_SPEAK_COMMENT, SpeakComment},
    {IDM_SPEAK_FORMAT, SpeakFormatInfo},
    {IDM_SPEAK_DURATION, SpeakDuration},
    {IDM_SPEAK_FILENAME, SpeakFileName},

    // Effects
    {IDM_PREV_EFFECT, [] { CycleEffectParameter(-1); }},
    {IDM_NEXT_EFFECT, [] { CycleEffectParameter(+1); }},
    {IDM_EFFECT_UP, ChangeEffect<AdjustCurrentEffect, +1>},
    {IDM_EFFECT_DOWN, ChangeEffect<AdjustCurrentEffect, -1>},
    {IDM_EFFECT_DEFAULT, ChangeEffect<ResetCurrentEffect>},
    {IDM_EFFECT_MIN, ChangeEffect<SetCurrentEffectToMin>},
    {IDM_EFFECT_MAX, ChangeEffect<SetCurrentEffectToMax>},
    {IDM_TOGGLE_CONVOLUTION, [] { ToggleDspEffect(kConvolutionGroup); }},
    {IDM_TOGGLE_3D_AUDIO, [] { ToggleDspEffect(kSpatialAudioGroup); }},
    {IDM_PRESET_MENU, [] { ShowEffectPresetMenu(g_mainWindow); }},
    {IDM_PRESET_SAVE, SaveCurrentAsPreset},
};

// `run` gets the command's place in its range.
struct CommandRange {
    // The range runs from `first` up to, but not including, `first + count`: with 500 and 10,
    // command 509 is the last and runs with index 9.
    int first;
    int count;
    void (*run)(int index);
};

// The numbers in a range must be consecutive and in the order by which its function counts. A
// range must not overlap another or contain a number from kCommands, because the earlier match
// would take the command. The count for ToggleDspEffect has one added so that kCenterCancelGroup
// itself is included.
constexpr CommandRange kCommandRanges[] = {
    {IDM_TOGGLE_VOLUME, kStreamPropertyCount, ToggleStreamEffect},
    {IDM_TOGGLE_REVERB, kCenterCancelGroup + 1, ToggleDspEffect},
    {IDM_SHOW_TAG_FIRST, std::size(kTagViews), ShowTag},
    {IDM_DEVICE_FIRST, 100, SelectAudioDevice},
    {IDM_RECENT_FIRST, kMaxRecentFiles, PlayRecentFile},
    {IDM_PRESET_FIRST, kMaxMenuPresets, LoadListedPreset},
    {IDM_PRESET_DELETE_FIRST, kMaxMenuPresets, DeleteListedPreset},
};

}  // namespace

// `argument` matters for IDM_NEXT alone; the other commands run the same whatever it holds.
void RunCommand(int command, LPARAM argument) {
    // The end of a file asks with 1 for the next entry to stay paused.
    if (command == IDM_NEXT) return PlayNextEntry(argument == 0);
    for (const Command& row : kCommands) {
        // Returning here keeps the ranges from being searched after a match, so one command runs
        // one function.
        if (row.id == command) return row.run();
    }
    for (const CommandRange& range : kCommandRanges) {
        // The first number is subtracted so that the function gets an index from 0, which ShowTag
        // uses directly as a place in kTagViews.
        if (command >= range.first && command < range.first + range.count) return range.run(command - range.first);
    }
}
