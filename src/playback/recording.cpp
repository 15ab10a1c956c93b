/*
 * Writes the output stream to an audio file through a BASS encoder. ToggleRecording chooses
 * between starting and stopping by g_recording. Starting builds a free file name, runs the start
 * function of the chosen format and tries WAV if that one fails. The encoder's own end is posted
 * to the main window and comes back through OnEncoderEnded, so g_encoder and g_recording change
 * only in StartRecording and StopRecording.
 */
#include "playback/recording.h"

#include <utility>

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/file_name.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "playback/recording_name.h"
#include "resources/ids.h"

#include <shlobj.h>

namespace {

// Paths are passed as wide strings, and BASS frees the encoder together with the channel that it
// records.
constexpr std::uint32_t kEncoderFlags = std::uint32_t{BASS_UNICODE} | BASS_ENCODE_AUTOFREE;

SoundHandle g_encoder = 0;

struct RecordingFormat {
    const wchar_t* extension;
    SoundHandle (*start)(const wchar_t* path);
    const char* failure;  // said before falling back to WAV
};

std::wstring WithBitrate(const wchar_t* option) { return option + std::to_wstring(g_recordingBitrate); }

// By g_recordingFormat.
constexpr RecordingFormat kFormats[] = {
    {L".wav",
     [](const wchar_t* path) {
         // The flag turns floating-point samples into 16-bit integers on their way to the file.
         return BASS_Encode_StartPCMFile(g_outputStream, kEncoderFlags | BASS_ENCODE_FP_16BIT, path);
     },
     nullptr},
    {L".mp3",
     [](const wchar_t* path) {
         return BASS_Encode_MP3_StartFile(g_outputStream, WithBitrate(L"--preset cbr ").c_str(), kEncoderFlags, path);
     },
     "MP3 encoding failed.\nFalling back to WAV format."},
    {L".ogg",
     [](const wchar_t* path) {
         return BASS_Encode_OGG_StartFile(g_outputStream, WithBitrate(L"--bitrate ").c_str(), kEncoderFlags, path);
     },
     "OGG encoding failed.\nFalling back to WAV format."},
    {L".flac",
     [](const wchar_t* path) {
         return BASS_Encode_FLAC_StartFile(g_outputStream, nullptr, kEncoderFlags | BASS_ENCODE_FP_16BIT, path);
     },
     "FLAC encoding failed.\nFalling back to WAV format."},
};

// Creates only the last level of the path. The result is not checked: an existing folder is fine,
// and an unusable one shows when the encoder fails to start.
std::wstring PrepareFolder() {
    std::wstring folder = g_recordingPath.empty() ? GetShellFolder(CSIDL_MYMUSIC) : g_recordingPath;
    if (folder.empty()) folder = L".";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

SoundHandle StartEncoder(const RecordingFormat& format) {
    const std::time_t now = std::time(nullptr);
    const std::wstring stem =
        JoinPath(PrepareFolder(), MakeRecordingFileName(g_recordingTemplate, *std::localtime(&now)));
    // Counts up until the name is free, so that no earlier recording is overwritten: with numbers
    // 1 and 2 taken, it stops at 3.
    int number = 1;
    while (PathExists(MakeNumberedName(stem, number, format.extension))) ++number;
    return format.start(MakeNumberedName(stem, number, format.extension).c_str());
}

// Does nothing but post the handle, because StopRecording belongs to the UI thread.
void OnEncoderNotify(SoundHandle encoder, void*) { PostMessageW(g_mainWindow, WM_ENCODER_ENDED, encoder, 0); }

void StartRecording() {
    BASS_CHANNELINFO info;
    if (!g_outputStream) return SpeakTranslated("Nothing to record");
    if (!BASS_ChannelGetInfo(g_outputStream, &info)) return SpeakTranslated("Cannot get stream info");

    const RecordingFormat& format = kFormats[g_recordingFormat];
    g_encoder = StartEncoder(format);
    // WAV has no failure text, so a failed WAV start is not tried a second time.
    const bool fallsBack = !g_encoder && format.failure;
    if (fallsBack) g_encoder = StartEncoder(kFormats[kRecordWav]);
    // Read before any further BASS call can replace it. After a fallback it is the WAV attempt's
    // error.
    const int error = BASS_ErrorGetCode();

    g_recording = g_encoder != 0;
    if (g_recording) {
        BASS_Encode_SetNotify(g_encoder, OnEncoderNotify, nullptr);
        SpeakTranslated("Recording started");
        UpdateStatusBar();
    }

    // The boxes come last: a scheduled recording has nobody at hand to close them.
    const bool started = g_recording;
    // Messages may be handled while the box is up, and one of them may end the recording. The test
    // below therefore uses the copy.
    if (fallsBack) ShowMessage(GetMessageBoxOwner(), Translate(format.failure), kProductTitle, MB_ICONWARNING);
    if (started) return;
    const std::string text = FormatText(TranslateUtf8("Failed to start recording (error %d)").c_str(), error);
    ShowMessage(GetMessageBoxOwner(), Utf8ToWide(text), kProductTitle, MB_ICONERROR);
}

}  // namespace

void ToggleRecording() { g_recording ? StopRecording() : StartRecording(); }

void StopRecording() {
    // Clearing the flag first makes a second call do nothing, so CloseAudioChain can call this
    // whether or not a recording runs.
    if (!std::exchange(g_recording, false)) return;
    BASS_Encode_Stop(std::exchange(g_encoder, 0));
    SpeakTranslated("Recording stopped");
    UpdateStatusBar();
}

void OnEncoderEnded(SoundHandle encoder) {
    // The message may arrive after its encoder was stopped and another one started. The handle
    // tells them apart.
    if (encoder == g_encoder) StopRecording();
}
