/*
 * Asks a channel for its tags and picks the value to show or speak. GetTagValue tries the tags of
 * a file first and falls back on what a station sends, which comes from its headers and its
 * current stream title. When that title changes, OnStreamTitleChanged puts the new one into the
 * song history and may speak it.
 */
#include "playback/tags.h"

#include <cstdlib>
#include <utility>

#include "core/database.h"
#include "core/engine_state.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"

namespace {

// The order is the priority: the first kind with a value that is not empty wins.
constexpr std::uint32_t kNameValueKinds[] = {BASS_TAG_OGG, BASS_TAG_APE,       BASS_TAG_MP4,
                                             BASS_TAG_WMA, BASS_TAG_RIFF_INFO, BASS_TAG_MF};

// Maps our field names to ID3v2 frames. TRACK and TRACKNUMBER share one frame, while YEAR and DATE
// each have their own.
constexpr std::pair<std::string_view, std::string_view> kId3Frames[] = {
    {"TITLE", "TIT2"}, {"ARTIST", "TPE1"},      {"ALBUM", "TALB"}, {"YEAR", "TYER"},   {"DATE", "TDRC"},
    {"TRACK", "TRCK"}, {"TRACKNUMBER", "TRCK"}, {"GENRE", "TCON"}, {"COMMENT", "COMM"}};

std::string GetStationHeader(SoundHandle channel, std::string_view name) {
    // The ICY headers go first; the HTTP ones are read only when those lack the name or leave it
    // empty.
    const std::string value = GetHeaderTagValue(GetTagList(channel, BASS_TAG_ICY), name);
    return value.empty() ? GetHeaderTagValue(GetTagList(channel, BASS_TAG_HTTP), name) : value;
}

std::string GetRawStreamTitle(SoundHandle channel) {
    const char* meta = BASS_ChannelGetTags(channel, BASS_TAG_META);
    return meta ? GetMetaTagValue(meta, "StreamTitle") : "";
}

std::string FindFileTag(SoundHandle channel, std::string_view name) {
    for (const std::uint32_t kind : kNameValueKinds) {
        if (std::string value = FindNameValueTag(GetTagList(channel, kind), name); !value.empty()) return value;
    }
    for (const auto& [field, frame] : kId3Frames) {
        // Returns even when the frame is empty, as no field is listed twice. GetTagValue then goes
        // on to the station.
        if (EqualsNoCase(field, name)) return FindId3v2Frame(GetId3v2Block(channel), frame);
    }
    return {};
}

// A station that answers in plain HTTP, as most do, announces its songs just like one that answers "ICY".
std::string FindStationTag(SoundHandle channel, std::string_view name) {
    const SongName song = SplitStreamTitle(GetRawStreamTitle(channel));
    if (EqualsNoCase(name, "ARTIST")) return song.artist;
    // Without a song title the station's name stands in, so TITLE can be answered between songs
    // too.
    if (EqualsNoCase(name, "TITLE")) return song.title.empty() ? GetIcyName(channel) : song.title;
    return EqualsNoCase(name, "GENRE") ? GetStationHeader(channel, "icy-genre") : "";
}

}  // namespace

// The source stream is preferred, and the output stream is used when there is no separate source.
SoundHandle GetTagChannel() { return g_sourceStream ? g_sourceStream : g_outputStream; }

TagList GetTagList(SoundHandle channel, std::uint32_t kind) { return SplitTagList(BASS_ChannelGetTags(channel, kind)); }

std::string_view GetId3v2Block(SoundHandle channel) {
    const char* tag = BASS_ChannelGetTags(channel, BASS_TAG_ID3V2);
    // The block is binary and may hold zeros, so its length is worked out from its header and not
    // from a terminator.
    return tag ? std::string_view(tag, GetId3v2Size({tag, kId3v2HeaderSize})) : "";
}

Id3v1Tag GetId3v1Tag(SoundHandle channel) {
    const char* block = BASS_ChannelGetTags(channel, BASS_TAG_ID3);
    return block ? ParseId3v1({block, kId3v1Size}) : Id3v1Tag{};
}

std::string GetTagValue(SoundHandle channel, std::string_view name) {
    const std::string value = FindFileTag(channel, name);
    return value.empty() ? FindStationTag(channel, name) : value;
}

std::string GetStreamTitle(SoundHandle channel) {
    const std::string raw = GetRawStreamTitle(channel);
    const std::string song = JoinSongName(SplitStreamTitle(raw));
    // The raw text is the fallback when no title could be split off: "Abba - " has an artist but
    // an empty title, which joins to nothing.
    return song.empty() ? raw : song;
}

std::string GetIcyName(SoundHandle channel) { return GetStationHeader(channel, "icy-name"); }

// strtol stops at the first character that is no digit, so "128 kbps" gives 128, and an absent
// header gives 0.
int GetIcyBitrate(SoundHandle channel) { return std::strtol(GetStationHeader(channel, "icy-br").c_str(), nullptr, 10); }

void OnStreamTitleChanged() {
    const std::string title = GetStreamTitle(GetTagChannel());
    if (title.empty()) return;
    // The history gets the title whether or not it is spoken.
    AddSongHistoryEntry(Utf8ToWide(title));
    if (g_speakTrackChange) SpeakText(title);
}
