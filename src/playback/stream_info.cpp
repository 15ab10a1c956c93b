/*
 * Answers questions about what is playing, as text for display or as speech. The Find functions
 * gather tag values from the best source down to the weakest, and Describe turns an empty value
 * into the fitting message. The Get...Text and Speak functions build on them, so a new tag source
 * belongs in a Find function. Format, bitrate and duration come from the sound layer and the
 * transport instead of the tags.
 */
#include "playback/stream_info.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "playback/playlist.h"
#include "playback/stream_chain.h"
#include "playback/tags.h"
#include "playback/transport.h"
#include "playback/video/video_player.h"

namespace {

constexpr char kNothingPlaying[] = "Nothing playing";

// The answer when no audio is open. A video plays, but its tags and its format are not known here.
const char* GetNoAudioKey() { return g_mediaMode == kMediaVideo ? "Cannot get info" : kNothingPlaying; }

// Chains of calls give an order of preference. Both arguments are worked out before the call, so
// the fallback is looked up even when it is not needed.
std::string FirstOf(const std::string& first, const std::string& second) { return first.empty() ? second : first; }

std::string Tag(const char* name) { return GetTagValue(GetTagChannel(), name); }
Id3v1Tag OldTag() { return GetId3v1Tag(GetTagChannel()); }

// ID3v1 holds at most 30 bytes of an artist, title or album, so it is asked only after the fuller
// tags.
std::string FindArtist() { return FirstOf(Tag("ARTIST"), OldTag().artist); }
std::string FindAlbum() { return FirstOf(Tag("ALBUM"), OldTag().album); }
std::string FindYear() { return FirstOf(FirstOf(Tag("DATE"), Tag("YEAR")), OldTag().year); }
std::string FindTrack() { return FirstOf(FirstOf(Tag("TRACKNUMBER"), Tag("TRACK")), OldTag().track); }
std::string FindComment() { return FirstOf(FirstOf(Tag("COMMENT"), Tag("DESCRIPTION")), OldTag().comment); }

// `none` is a translation key, like `prefix` below.
std::wstring Describe(const std::string& value, const char* none) {
    // Tested first, so that nothing playing is not reported as a missing tag.
    if (!GetTagChannel()) return Translate(GetNoAudioKey());
    return value.empty() ? Translate(none) : Utf8ToWide(value);
}

void SpeakTagValue(const char* prefix, const std::string& value, const char* none) {
    // The prefix goes only before a real value: the result is the label with the artist's name, or
    // just the message that there is none.
    SpeakWideText((value.empty() ? L"" : Translate(prefix)) + Describe(value, none));
}

float GetAttribute(SoundHandle channel, std::uint32_t attribute) {
    float value = 0;
    // A channel that does not know the attribute gives 0, which callers treat as unknown.
    return BASS_ChannelGetAttribute(channel, attribute, &value) ? value : 0;
}

std::string NameChannels(std::uint32_t count, const char* one, const char* two, const char* more) {
    return TranslateUtf8(count == 1 ? one : count == 2 ? two : more);
}

}  // namespace

std::wstring FindTitle() {
    if (g_mediaMode == kMediaVideo) return GetVideoTitle();
    const SongName song = {FindArtist(), FirstOf(Tag("TITLE"), OldTag().title)};
    // A stream's own title comes first, then the tags' artist and title together, and the artist
    // alone is the last resort.
    return Utf8ToWide(FirstOf(FirstOf(GetStreamTitle(GetTagChannel()), JoinSongName(song)), song.artist));
}

void SpeakTrackChange() {
    if (!GetTagChannel()) return;
    SongName song = {Tag("ARTIST"), Tag("TITLE")};
    // The ID3v1 title is used only when the main tags have none, and then the artist may come from
    // either kind of tag.
    if (song.title.empty()) song = {FindArtist(), OldTag().title};
    const std::string title = FirstOf(GetStreamTitle(GetTagChannel()), JoinSongName(song));
    // An untitled track is announced by the last part of its path, so a change is still heard.
    SpeakWideText(title.empty() ? GetLastPathComponent(GetCurrentEntry()) : Utf8ToWide(title));
}

std::wstring GetTitleText() {
    const std::wstring title = FindTitle();
    // The empty value makes Describe choose between its message for no audio and the one for a
    // missing title.
    return title.empty() ? Describe("", "No title") : title;
}

std::wstring GetArtistText() { return Describe(FindArtist(), "No artist"); }
// A radio station seldom sends an album, so its name takes that place. SpeakAlbum does the same
// and changes the label to match.
std::wstring GetAlbumText() { return Describe(FirstOf(FindAlbum(), GetIcyName(GetTagChannel())), "No album"); }
std::wstring GetYearText() { return Describe(FindYear(), "No year"); }
std::wstring GetTrackText() { return Describe(FindTrack(), "No track"); }
std::wstring GetCommentText() { return Describe(FindComment(), "No comment"); }

std::wstring GetGenreText() {
    const int number = OldTag().genre;
    // Genres 0 to 19 appear by name, 20 to 191 as their number, and from 192 on as nothing: 50
    // gives the text 50, and 200 leaves the genre empty.
    const std::string old = number < 20 ? GetId3v1GenreName(number) : number < 192 ? std::to_string(number) : "";
    return Describe(FirstOf(Tag("GENRE"), old), "No genre");
}

void SpeakNowPlaying() { SpeakWideText(GetTitleText()); }
void SpeakArtist() { SpeakTagValue("Artist: ", FindArtist(), "No artist"); }
void SpeakYear() { SpeakTagValue("Year: ", FindYear(), "No year"); }
void SpeakTrackNumber() { SpeakTagValue("Track: ", FindTrack(), "No track number"); }
void SpeakComment() { SpeakTagValue("Comment: ", FindComment(), "No comment"); }

void SpeakAlbum() {
    const std::string album = FindAlbum();
    // When both are empty, the label is dropped and only the message for a missing album is
    // spoken.
    SpeakTagValue(album.empty() ? "Station: " : "Album: ", FirstOf(album, GetIcyName(GetTagChannel())), "No album");
}

void SpeakGenre() {
    // The name can be null, which must not reach the std::string parameter.
    const char* old = GetId3v1GenreName(OldTag().genre);
    SpeakTagValue("Genre: ", FirstOf(Tag("GENRE"), old ? old : ""), "No genre");
}

std::wstring GetFileNameText() {
    const std::wstring entry = GetPlayingEntry();
    if (entry.empty()) return Utf8ToWide(kNothingPlaying);
    return IsStreamUrl(entry) ? entry : GetLastPathComponent(entry);
}

void SpeakFileName() {
    const std::wstring entry = GetPlayingEntry();
    if (entry.empty()) return SpeakTranslated(kNothingPlaying);
    SpeakWideText(Translate(IsStreamUrl(entry) ? "URL: " : "Filename: ") + GetFileNameText());
}

int GetCurrentBitrate() {
    // The present value comes first since it can change during play, then the one noted at
    // opening, then what the server stated. A result of 0 means unknown.
    const int measured = static_cast<int>(GetAttribute(g_infoChannel, BASS_ATTRIB_BITRATE));
    if (measured > 0) return measured;
    if (g_bitrate > 0) return g_bitrate;
    return std::max(GetIcyBitrate(g_infoChannel), 0);
}

bool HasVariableBitrate() { return GetAttribute(g_infoChannel, BASS_ATTRIB_VBR) > 0; }

void SpeakFormatInfo() {
    BASS_CHANNELINFO info;
    if (!g_outputStream) return SpeakTranslated(GetNoAudioKey());
    if (!BASS_ChannelGetInfo(g_outputStream, &info)) return SpeakTranslated("Cannot get info");

    const int bitrate = GetCurrentBitrate();
    // Neither flag set means 16-bit samples. The value is spoken only when no bitrate is known.
    const int bits = info.flags & BASS_SAMPLE_8BITS ? 8 : info.flags & BASS_SAMPLE_FLOAT ? 32 : 16;
    // Both formats take a number, the frequency and the channel name in that order, so every
    // translation must keep the same placeholders.
    SpeakText(FormatText(TranslateUtf8(bitrate > 0 ? "%d kbps, %d Hz, %s" : "%d-bit, %d Hz, %s").c_str(),
                         bitrate > 0 ? bitrate : bits, info.freq,
                         NameChannels(info.chans, "mono", "stereo", "multi-channel").c_str()));
}

std::wstring GetBitrateText() {
    BASS_CHANNELINFO info;
    const float bitrate = GetAttribute(GetTagChannel(), BASS_ATTRIB_BITRATE);
    std::string text;
    // Uses only the channel's present bitrate, without the fallbacks of GetCurrentBitrate. When it
    // is unknown, the text stays empty and Describe supplies the message.
    if (bitrate > 0 && BASS_ChannelGetInfo(GetTagChannel(), &info)) {
        text = FormatText(TranslateUtf8("%.0f kbps, %d Hz, %s").c_str(), bitrate, info.freq,
                          NameChannels(info.chans, "Mono", "Stereo", "Multi-channel").c_str());
    }
    return Describe(text, "Unknown bitrate");
}

void SpeakDuration() {
    const double length = GetPlaybackLength();
    // A video has no output stream but may have a length, so no audio is reported only when both
    // are missing.
    if (length <= 0 && !g_outputStream) return SpeakTranslated(GetNoAudioKey());
    if (length <= 0) return SpeakTranslated(IsStreamUrl(GetPlayingEntry()) ? "Live stream" : "Unknown duration");

    const int whole = ToWholeSeconds(length);
    // For 3725 seconds this gives 1 hour, 2 minutes and 5 seconds. Leading units of zero are left
    // out below, but 3600 still names 0 minutes and 0 seconds.
    const int hours = whole / 3600;
    const int minutes = whole % 3600 / 60;
    const int seconds = whole % 60;
    if (hours > 0) {
        SpeakText(
            FormatText(TranslateUtf8("Duration: %d hours, %d minutes, %d seconds").c_str(), hours, minutes, seconds));
    } else if (minutes > 0) {
        SpeakText(FormatText(TranslateUtf8("Duration: %d minutes, %d seconds").c_str(), minutes, seconds));
    } else {
        SpeakText(FormatText(TranslateUtf8("Duration: %d seconds").c_str(), seconds));
    }
}

std::wstring GetDurationText() {
    const double length = GetPlaybackLength();
    // Open audio without a known length is formatted all the same; the message is for when no
    // audio is open and no length is known.
    return length > 0 || GetTagChannel() ? FormatDuration(length) : Translate(GetNoAudioKey());
}

void SpeakElapsedTime() {
    // Silent without an output stream, and so during a video too.
    if (g_outputStream) SpeakWideText(FormatDuration(GetAudioPosition()));
}

void SpeakRemainingTime() {
    if (g_outputStream) SpeakWideText(FormatDuration(GetAudioLength() - GetAudioPosition()));
}

void SpeakTotalTime() {
    if (g_outputStream) SpeakWideText(FormatDuration(GetAudioLength()));
}
