/*
 * Carries out the video commands by sending them to the player and then speaking the result. For
 * tracks, the player is asked afterwards which one is on, so the speech follows its real state and
 * not the request. The aspect ratio is the one setting remembered here.
 */
#include "playback/video/video_commands.h"

#include "core/file_dialogs.h"
#include "core/main_window.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "playback/video/mpv_calls.h"

namespace {

struct Aspect {
    const char* value;
    const char* label;
};

// The first value goes to the player, the second is spoken. "Auto" comes first to match the
// starting index.
constexpr Aspect kAspects[] = {
    {"-1", "Auto"}, {"4:3", "4:3"}, {"16:9", "16:9"}, {"16:10", "16:10"}, {"2.35:1", "2.35:1"}};

// Kept when another video opens, so cycling carries on from the last choice.
std::size_t g_videoAspectIndex = 0;

// The name of the track that is on, or its number when it has no name. Empty when none is on.
std::string NameCurrentTrack(const char* kind) {
    // Goes from the most telling field to the plainest; a track with neither title nor language is
    // named by its id, such as "2".
    for (const char* field : {"title", "lang", "id"}) {
        std::string name = GetVideoText(FormatText("current-tracks/%s/%s", kind, field));
        if (!name.empty()) return name;
    }
    return {};
}

void SpeakSubtitleTrack() {
    const std::string name = NameCurrentTrack("sub");
    SpeakText(name.empty() ? TranslateUtf8("Subtitles off") : TranslateUtf8("Subtitle: ") + name);
}

void LoadVideoSubtitle(const std::wstring& path) {
    // The converted path is a temporary that lives until the end of this statement, so the pointer
    // stays valid throughout the call.
    const bool loaded = RunVideoCommand({"sub-add", WideToUtf8(path).c_str()});
    SpeakTranslated(loaded ? "Subtitle loaded" : "Failed to load subtitle");
}

}  // namespace

void CycleVideoAspect() {
    // Wraps round: with five entries, index 4 goes back to 0.
    g_videoAspectIndex = (g_videoAspectIndex + 1) % std::size(kAspects);
    SetVideoProperty("video-aspect-override", kAspects[g_videoAspectIndex].value);
    SpeakText(TranslateUtf8("Aspect: ") + kAspects[g_videoAspectIndex].label);
}

void CycleVideoAudioTrack() {
    RunVideoCommand({"cycle", "audio"});
    const std::string name = NameCurrentTrack("audio");
    // Stays silent when no audio track is on, unlike the subtitles, where "off" is an answer of
    // its own.
    if (!name.empty()) SpeakText(TranslateUtf8("Audio: ") + name);
}

void CycleVideoSubtitles() {
    RunVideoCommand({"cycle", "sub"});
    // The command above has returned by now, so this asks about the track after the change.
    SpeakSubtitleTrack();
}

void SelectVideoSubtitle(int track) {
    // The player takes "no" for none, so 0 is translated and other numbers are passed on as text.
    SetVideoProperty("sid", track == 0 ? "no" : std::to_string(track));
    SpeakSubtitleTrack();
}

void ShowLoadSubtitleDialog() {
    const std::wstring path = ChooseFileToOpen(
        {g_mainWindow, {{L"Subtitle Files", L"*.srt;*.ass;*.ssa;*.sub;*.vtt"}, {L"All Files", L"*.*"}}});
    // An empty path means that no file was chosen, and then nothing is loaded or spoken.
    if (!path.empty()) LoadVideoSubtitle(path);
}

void TakeVideoScreenshot() {
    // Only the player's answer to the command decides which message is spoken.
    const bool saved = RunVideoCommand({"screenshot"});
    SpeakTranslated(saved ? "Screenshot saved" : "Failed to write file");
}
