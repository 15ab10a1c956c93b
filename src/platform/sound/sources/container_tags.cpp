/*
 * Turns the metadata FFmpeg collected from a container into tag blocks. Entries of the file come
 * first, then those of the track, in one name=value list whose kind follows from the container's
 * format. Chapters go into a list of their own, under BASS_TAG_OGG whatever the format.
 */
#include "platform/sound/sources/container_tags.h"

#include <span>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/tag_text.h"

namespace sound {
namespace {

struct ListKind {
    const char* format;
    std::uint32_t kind;
};

constexpr ListKind kListKinds[] = {
    {"mp4", BASS_TAG_MP4},       {"asf", BASS_TAG_WMA},       {"wav", BASS_TAG_RIFF_INFO},
    {"w64", BASS_TAG_RIFF_INFO}, {"avi", BASS_TAG_RIFF_INFO},
};

// Their tags and chapters are handed out as they are stored, since FFmpeg renames, joins and rounds them.
constexpr const char* kFormatsWithStoredTags = "ogg,flac,ape,wv";

std::uint32_t ListKindOf(const AVInputFormat& format) {
    for (const ListKind& row : kListKinds) {
        // FFmpeg may name one demuxer with a list such as "mov,mp4,m4a,3gp,3g2,mj2", so the row's
        // name is searched for in it; a plain comparison would miss it.
        if (av_match_name(row.format, format.name)) return row.kind;
    }
    return BASS_TAG_MF;
}

void AddEntries(TagList& list, const AVDictionary* entries) {
    for (const AVDictionaryEntry* entry = nullptr; (entry = av_dict_get(entries, "", entry, AV_DICT_IGNORE_SUFFIX));) {
        const std::string name = entry->key;
        list.push_back((name == "WM/Year" ? "year" : name) + '=' + entry->value);
    }
}

TagList ListChapters(const AVFormatContext& context) {
    TagList comments;
    int number = 0;
    for (const AVChapter* chapter : std::span(context.chapters, context.nb_chapters)) {
        if (chapter->time_base.den == 0) continue;
        const AVDictionaryEntry* title = av_dict_get(chapter->metadata, "title", nullptr, 0);
        // The number goes up only for chapters that pass the check above, so skipped ones leave no
        // gap. A start of 90000 in a time base of 1/1000 becomes 90 seconds.
        AddChapter(comments, ++number, chapter->start * av_q2d(chapter->time_base), title ? title->value : "");
    }
    return comments;
}

}  // namespace

Tags ReadContainerTags(const AVFormatContext& context, const AVStream& track) {
    Tags tags;
    if (av_match_name(context.iformat->name, kFormatsWithStoredTags)) return tags;
    TagList list;
    AddEntries(list, context.metadata);
    AddEntries(list, track.metadata);
    if (!list.empty()) tags[ListKindOf(*context.iformat)] = PackList(list);
    if (const TagList chapters = ListChapters(context); !chapters.empty()) tags[BASS_TAG_OGG] = PackList(chapters);
    return tags;
}

}  // namespace sound
