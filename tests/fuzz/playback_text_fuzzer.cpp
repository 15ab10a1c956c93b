// Tags, chapters, stream titles and playlist lines.
#include <cstdint>

#include "core/text.h"
#include "playback/chapter_tags.h"
#include "playback/id3.h"
#include "playback/playlist_text.h"

// The results are dropped, as a crash or a sanitizer's report is the only failure that is looked
// for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ParseId3v1(bytes);
    FindId3v2Frame(bytes, "TIT2");
    FindId3v2Frame(bytes, "COMM");
    ReadId3Chapters(bytes);
    SplitStreamTitle(GetMetaTagValue(bytes, "StreamTitle"));

    // The same lines serve as Vorbis chapters, name and value tags, headers and playlist entries,
    // so one input reaches several readers.
    const TagList lines = SplitPlaylistLines(bytes);
    ReadVorbisChapters(lines);
    FindNameValueTag(lines, "TITLE");
    GetHeaderTagValue(lines, "icy-name");
    for (const std::string_view line : lines) ResolvePlaylistEntry(Utf8ToWide(line), L"C:\\lists\\a.m3u");
    return 0;
}
