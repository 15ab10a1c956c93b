// The tags of a channel, across all their kinds. Values are UTF-8 and empty when absent; channel 0 has none.
#pragma once

#include <string>
#include <string_view>

#include "platform/sound/sound.h"
#include "playback/id3.h"
#include "playback/tag_text.h"

// The channel that holds the tags of what plays; 0 when no audio is open.
SoundHandle GetTagChannel();

// These point into the sound layer's memory: read them at once.
TagList GetTagList(SoundHandle channel, std::uint32_t kind);
std::string_view GetId3v2Block(SoundHandle channel);

Id3v1Tag GetId3v1Tag(SoundHandle channel);
// TITLE, ARTIST, ALBUM, DATE, YEAR, TRACKNUMBER, TRACK, GENRE, COMMENT or DESCRIPTION. ID3v1 is not asked.
std::string GetTagValue(SoundHandle channel, std::string_view name);

// What a station says is on now.
std::string GetStreamTitle(SoundHandle channel);
std::string GetIcyName(SoundHandle channel);
// In kbit/s; 0 when the station declares none.
int GetIcyBitrate(SoundHandle channel);

// For WM_STREAM_TITLE_CHANGED.
void OnStreamTitleChanged();
