// Opens one piece of media. Audio gets its chain: decoding source, tempo processor, output stream, effects. A video
// goes to the video player. UI thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/sound/sound.h"

// In kbit/s, as the source told it when it was opened; 0 when it told none.
inline int g_bitrate = 0;

// How the media begins. All of it is settled before the first sample sounds.
struct Start {
    // A video plays in any case.
    bool play = true;
    // In seconds. Without one, a file goes on where it was left and a URL begins at 0.
    std::optional<double> position = {};
    // For a video: only its sound.
    bool audio_only = false;
};

// `entry` is a path or a URL. A file's errors are shown only while the playlist has no other entry to try.
bool OpenMediaFile(std::wstring entry, Start start = {});
// `quiet` holds back the error boxes, though not the warning about a scheme that we cannot play.
bool OpenMediaUrl(const std::wstring& url, bool quiet, Start start = {});
// Remembers the position, ends a recording and frees the streams.
void CloseAudioChain();
// Stops the video, if one is open, and takes its picture away.
void CloseVideo();

// The path or URL of what is open, whatever has become of the playlist since; empty when nothing is.
const std::wstring& GetOpenMedia();

// In seconds; 0 without audio. The length of a live stream is 0.
double GetAudioLength();
double GetAudioPosition();
// Keeps within the length, and so does nothing to a live stream.
void SetAudioPosition(double seconds);

// For WM_STREAM_ENDED: moves on, unless something else has been opened while the message waited.
void OnStreamEnded(SoundHandle stream);
// For WM_STREAM_DOWNLOADED: a remote file's chapters may lie at its end.
void OnStreamDownloaded();
