/*
 * Opens and closes the one piece of media that plays, as an audio chain or in the video player.
 * OpenMediaFile and OpenMediaUrl choose the way; ReplaceChain then tears down the old audio chain
 * and runs OpenFileChain or OpenUrlChain, each going through AdoptSource, CreateOutput and
 * StartOutput in that order. The handles, g_isLive and g_mediaMode are shared state that the
 * position functions and other files read. Syncs only post messages, so the reactions run on the
 * UI thread.
 */
#include "playback/stream_chain.h"

#include <algorithm>

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "effects/chain.h"
#include "effects/tempo_processor.h"
#include "playback/audio_engine.h"
#include "playback/chapters.h"
#include "playback/open_errors.h"
#include "playback/playlist.h"
#include "playback/playlist_text.h"
#include "playback/recording.h"
#include "playback/resume.h"
#include "playback/scoped_flag.h"
#include "playback/video/mpv_library.h"
#include "playback/video/video_player.h"
#include "playback/video/video_window.h"
#include "resources/ids.h"

namespace {

// Why the media did not open, as a text for the user; none when it did.
using Failure = std::optional<std::wstring>;

// The source is only decoded, not played: the tempo processor pulls its data and makes the stream
// that is heard.
constexpr std::uint32_t kSourceFlags = BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT;

// Shared by audio and video; g_mediaMode tells which of the two it belongs to.
std::wstring g_openMedia;
SoundHandle g_endSync = 0;
// The output stream has played to its end, and nobody has sought in it since.
bool g_ranOut = false;

// The syncs run on the sound layer's threads and end with their streams.

void OnEndSync(SoundHandle, SoundHandle stream, void*) { PostMessageW(g_mainWindow, WM_STREAM_ENDED, stream, 0); }

void OnMetaSync(SoundHandle, SoundHandle, void*) { PostMessageW(g_mainWindow, WM_STREAM_TITLE_CHANGED, 0, 0); }

void OnDownloadSync(SoundHandle, SoundHandle, void*) { PostMessageW(g_mainWindow, WM_STREAM_DOWNLOADED, 0, 0); }

SoundHandle CreateFileSource(const std::wstring& path) {
    const std::wstring extension = GetExtension(path);
    const bool midi = extension == L".mid" || extension == L".midi" || extension == L".kar" || extension == L".rmi";
    // Sinc interpolation has to be asked for through the MIDI function, so only MIDI files with
    // that setting take the path below.
    if (!midi || !g_midiSincInterp) return BASS_StreamCreateFile(path.c_str(), BASS_UNICODE | kSourceFlags);

    const SoundHandle source =
        BASS_MIDI_StreamCreateFile(path.c_str(), BASS_UNICODE | BASS_MIDI_SINCINTER | kSourceFlags);
    if (source) GiveSoundFont(source);
    return source;
}

// Twice as it is, then twice read as it arrives: a server that turns a connection down still plays, and so does a
// file that there is no room to download. A server that has let the whole time-out pass is not waited for again, since
// the window waits with it.
SoundHandle CreateUrlSource(const std::wstring& url) {
    constexpr std::uint32_t kUrlFlags = BASS_STREAM_STATUS | kSourceFlags;
    const std::string utf8 = WideToUtf8(url);
    // The first handle ends the loop. After a failure of the last try, its error code is still
    // there for the caller.
    for (const std::uint32_t flags :
         {kUrlFlags, kUrlFlags, kUrlFlags | BASS_STREAM_BLOCK, kUrlFlags | BASS_STREAM_BLOCK}) {
        if (const SoundHandle source = BASS_StreamCreateURL(utf8.c_str(), flags)) return source;
        if (BASS_ErrorGetCode() == BASS_ERROR_TIMEOUT) break;
    }
    return 0;
}

bool AdoptSource(SoundHandle source) {
    BASS_CHANNELINFO info;
    // A source of 0 returns before any further BASS call, so OpenFileChain and OpenUrlChain can
    // still read why its creation failed.
    if (!source || !BASS_ChannelGetInfo(source, &info)) return false;
    // Both names start with the same handle. g_sourceStream may be given up in CreateOutput, while
    // g_infoChannel goes on serving tags, length and bitrate.
    g_sourceStream = g_infoChannel = source;
    g_sourceRate = static_cast<float>(info.freq);
    float bitrate = 0;
    g_bitrate = BASS_ChannelGetAttribute(source, BASS_ATTRIB_BITRATE, &bitrate) ? static_cast<int>(bitrate) : 0;
    return true;
}

// On failure the source is left in place, so the caller can try again with another algorithm.
// g_isLive must be settled before the call.
bool CreateOutput(int algorithm) {
    SetTempoAlgorithm(algorithm);
    ReleaseTempoProcessor();
    TempoProcessor* processor = GetTempoProcessor();
    if (!processor) return false;

    // A live stream cannot be played faster than it arrives, so tempo and rate are left alone for
    // it. Pitch does not change the speed.
    if (!g_isLive) processor->SetTempo(g_tempo);
    processor->SetPitch(g_pitch);
    g_outputStream = processor->CreateStream(g_sourceStream, g_sourceRate);
    if (!g_outputStream) return false;

    // g_sourceStream names a source that CloseAudioChain must free itself. With SoundTouch it is
    // cleared, and only g_infoChannel keeps the handle.
    if (processor->GetAlgorithm() == kSoundTouchAlgorithm) g_sourceStream = 0;
    // The rate is a factor on the source's frequency: 1.5 at 44100 Hz gives 66150 Hz.
    if (g_rate != 1 && !g_isLive) BASS_ChannelSetAttribute(g_outputStream, BASS_ATTRIB_FREQ, g_rate * g_sourceRate);
    return true;
}

void StartOutput(const std::wstring& media, bool play, double position) {
    // Must come before g_openMedia is set, because closing a video clears that name.
    CloseVideo();
    g_openMedia = media;
    ApplyEnabledEffects();
    g_endSync = BASS_ChannelSetSync(g_outputStream, BASS_SYNC_END, OnEndSync, nullptr);
    // Effects and position are in place before playing starts, so nothing is heard without them or
    // from the wrong spot.
    if (position > 0) SetAudioPosition(position);
    if (play) {
        BASS_ChannelPlay(g_outputStream, false);
    } else {
        BASS_ChannelPause(g_outputStream);
    }
    LoadChapters(g_isLive ? 0 : g_infoChannel);
    g_mediaMode = kMediaAudio;
}

Failure OpenFileChain(const std::wstring& path, const Start& start) {
    if (!AdoptSource(CreateFileSource(path))) return DescribeFileError(path, BASS_ErrorGetCode());
    // Falls back to SoundTouch when the chosen algorithm fails, unless that was SoundTouch
    // already.
    const bool created = CreateOutput(g_tempoAlgorithm) ||
                         (g_tempoAlgorithm != kSoundTouchAlgorithm && CreateOutput(kSoundTouchAlgorithm));
    if (!created) return Translate("Failed to create tempo stream.");

    // A given position wins even when it is 0; only a missing one brings in the remembered
    // position. The lookup needs the output stream, since it asks for the audio's length.
    StartOutput(path, start.play, start.position ? *start.position : GetResumePosition(path));
    return std::nullopt;
}

Failure OpenUrlChain(const std::wstring& url, const Start& start) {
    const BlockingWork connecting;
    if (!AdoptSource(CreateUrlSource(url))) {
        return DescribeUrlError(url, BASS_ErrorGetCode());
    }
    BASS_ChannelSetSync(g_infoChannel, BASS_SYNC_META, OnMetaSync, nullptr);
    const std::uint64_t length = BASS_ChannelGetLength(g_infoChannel, BASS_POS_BYTE);
    // A stream without a known length counts as live. CreateOutput and StartOutput both read the
    // flag, so it is set before them.
    g_isLive = length == 0 || length == BASS_POS_UNKNOWN;
    if (!CreateOutput(kSoundTouchAlgorithm)) {
        // A missing processor means that it could not be made at all; otherwise it was the stream
        // that failed.
        return Translate(GetTempoProcessor() ? "Failed to create tempo stream for URL."
                                             : "Failed to create tempo processor.");
    }

    // Sets one second of playback buffering.
    BASS_ChannelSetAttribute(g_outputStream, BASS_ATTRIB_BUFFER, 1);
    StartOutput(url, start.play, start.position.value_or(0));
    // Waits for the end of the download, which a live stream does not have. OnStreamDownloaded
    // then looks for chapters again.
    if (!g_isLive) BASS_ChannelSetSync(g_infoChannel, BASS_SYNC_DOWNLOAD | BASS_SYNC_ONETIME, OnDownloadSync, nullptr);
    return std::nullopt;
}

bool ReplaceChain(decltype(OpenFileChain)* open, const std::wstring& media, const Start& start, bool quiet) {
    Failure failure;
    {
        const ScopedFlag opening(g_opening);
        CloseAudioChain();
        failure = open(media, start);
        // A failed open may leave a source or a processor behind; closing again frees them. A
        // video that was open is not touched by this, because only StartOutput closes it.
        if (failure) CloseAudioChain();
    }
    UpdateWindowTitle();
    UpdateStatusBar();
    // Comes after the block so that g_opening is back to its former value while the box waits for
    // the user.
    if (failure && !quiet) ShowOpenError(*failure);
    return !failure;
}

// The translation key of the failure, or null.
const char* StartVideo(const std::wstring& media, const Start& start) {
    const ScopedFlag opening(g_opening);
    CloseAudioChain();
    if (!CreateVideoPlayer(g_videoArea)) return "Failed to initialize video engine";

    // Set before loading, so that CloseVideo can undo everything when the load fails: it does
    // nothing in any other mode.
    g_mediaMode = kMediaVideo;
    g_openMedia = media;
    start.audio_only ? HideVideoArea() : ShowVideoArea();
    SetVideoAudioOnly(start.audio_only);
    SetVideoVolume(g_volume);
    SetVideoMute(g_muted);
    if (!LoadVideoFile(media)) return GetVideoFailureKey(media);
    if (start.position) SeekVideoTo(*start.position);
    return nullptr;
}

// A file and a link open alike; only what is said on failure tells them apart.
bool OpenVideo(const std::wstring& media, const Start& start) {
    const char* failure = StartVideo(media, start);
    if (failure) {
        // Comes before the speech and the title update, which then find no media open.
        CloseVideo();
        SpeakTranslated(failure);
    }
    UpdateWindowTitle();
    UpdateStatusBar();
    return !failure;
}

bool OpenVideoFile(const std::wstring& path, const Start& start) { return OpenVideo(path, start); }

bool OpenVideoUrl(const std::wstring& url, const Start& start) { return OpenVideo(url, start); }

bool OpenLocalFile(const std::wstring& path, const Start& start) {
    if (!IsVideoFile(path)) return ReplaceChain(OpenFileChain, path, start, g_playlist.size() >= 2);
    if (IsVideoLibraryAvailable()) return OpenVideoFile(path, start);
    ShowMissingVideoLibrary(path);
    return false;
}

}  // namespace

// The entry is a copy: while a message box is up, the playlist that holds it may change.
bool OpenMediaFile(std::wstring entry, Start start) {
    const bool opened = IsStreamUrl(entry) ? OpenMediaUrl(entry, false, start) : OpenLocalFile(entry, start);
    // Runs after opening, whether it worked or not. A caller with chapters of its own must
    // therefore hand them over after this call.
    SetExternalChapters({});
    return opened;
}

bool OpenMediaUrl(const std::wstring& url, bool quiet, Start start) {
    if (!IsWebUrl(url)) {
        ShowMessage(GetMessageBoxOwner(), Translate("Only http:// and https:// URLs are supported."), kProductTitle,
                    MB_ICONWARNING);
        return false;
    }
    // Without the video library, such a link is tried as an ordinary audio URL.
    if (IsVideoSiteLink(url) && IsVideoLibraryAvailable()) return OpenVideoUrl(url, start);
    return ReplaceChain(OpenUrlChain, url, start, quiet);
}

void CloseAudioChain() {
    // Needs the output stream and the processor for length and position, so it must come before
    // both are released.
    SaveResumePosition(g_openMedia);
    // Ends the recording while its stream still exists, so that the encoder is stopped and the
    // user told.
    StopRecording();
    BASS_ChannelRemoveSync(g_outputStream, g_endSync);
    BASS_ChannelStop(g_outputStream);  // first, or it could be heard for a moment without its volume
    RemoveAllEffects();
    ReleaseTempoProcessor();
    // Freed after the processor, which reads from it.
    if (g_sourceStream) BASS_StreamFree(g_sourceStream);
    g_sourceStream = g_outputStream = g_infoChannel = g_endSync = 0;
    g_bitrate = 0;
    g_isLive = g_ranOut = false;
    // In video mode the name belongs to the video, which outlives the audio chain.
    if (g_mediaMode != kMediaVideo) g_openMedia.clear();
}

void CloseVideo() {
    if (g_mediaMode != kMediaVideo) return;
    StopVideo();
    HideVideoArea();
    g_mediaMode = kMediaNone;
    g_openMedia.clear();
}

const std::wstring& GetOpenMedia() { return g_openMedia; }

// Relies on a processor existing whenever g_outputStream is set, which CreateOutput and
// CloseAudioChain keep true.
double GetAudioLength() { return g_outputStream ? GetTempoProcessor()->GetLength() : 0; }

double GetAudioPosition() {
    // Some files end short of the length that they state. Resumed there, they would never be heard again.
    if (g_ranOut && BASS_ChannelIsActive(g_outputStream) == BASS_ACTIVE_STOPPED) return GetAudioLength();
    return g_outputStream ? GetTempoProcessor()->GetPosition() : 0;
}

void SetAudioPosition(double seconds) {
    g_ranOut = false;
    const double length = GetAudioLength();
    // With a length of 200 seconds, 250 becomes 200 and -5 becomes 0.
    if (length > 0) GetTempoProcessor()->SetPosition(seconds > 0 ? std::min(seconds, length) : 0);
}

void OnStreamEnded(SoundHandle stream) {
    if (stream != g_outputStream) return;
    g_ranOut = true;
    // True only with both automatic advance and repeat off. It travels with the command as its
    // last parameter.
    const bool stayPaused = !g_autoAdvance && g_repeatMode == kRepeatOff;
    SendMessageW(g_mainWindow, WM_COMMAND, IDM_NEXT, stayPaused);
}

void OnStreamDownloaded() {
    // Searches again only if the first search, made when the stream opened, found nothing.
    if (g_chapters.empty() && g_infoChannel && !g_isLive) LoadChapters(g_infoChannel);
}
