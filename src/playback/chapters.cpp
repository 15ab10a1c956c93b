#include "playback/chapters.h"

#include <algorithm>
#include <utility>

#include "core/engine_state.h"
#include "core/speech_queue.h"
#include "core/translation.h"
#include "platform/sound/decoding_stream.h"
#include "playback/chapter_tags.h"
#include "playback/tags.h"
#include "playback/transport.h"

namespace {

std::vector<Chapter> g_chaptersFromOutside;

// The number of chapters if there is none.
std::size_t FindFirstChapterAfter(double position) {
    return std::ranges::find_if(g_chapters, [position](const Chapter& each) { return each.start > position; }) -
           g_chapters.begin();
}

void GoToChapter(std::size_t index) {
    const Chapter& chapter = g_chapters[index];
    SeekTo(chapter.start);
    SpeakWideText(Translate("Chapter ") + std::to_wstring(index + 1) +
                  (chapter.title.empty() ? L"" : L": " + chapter.title));
}

std::vector<Chapter> ReadOwnChapters(SoundHandle channel) {
    std::vector<Chapter> chapters = ReadVorbisChapters(GetTagList(channel, BASS_TAG_OGG));
    return chapters.empty() ? ReadId3Chapters(GetId3v2Block(channel)) : chapters;
}

}  // namespace

void SetExternalChapters(std::vector<Chapter> chapters) { g_chaptersFromOutside = std::move(chapters); }

void LoadChapters(SoundHandle channel) {
    g_chapters = std::exchange(g_chaptersFromOutside, {});
    if (g_chapters.empty()) g_chapters = ReadOwnChapters(channel);
}

std::vector<Chapter> ReadFileChapters(const std::wstring& path) {
    const DecodingStream stream(path.c_str());
    return ReadOwnChapters(stream.Get());
}

bool NextChapter() {
    if (!g_outputStream) return false;
    const std::size_t next = FindFirstChapterAfter(GetPlaybackPosition() + 0.5);
    if (next == g_chapters.size()) return false;
    GoToChapter(next);
    return true;
}

bool PreviousChapter() {
    if (g_chapters.empty() || !g_outputStream) return false;
    // A seek lands on a whole frame, which may lie a hair before the start that it was asked for.
    const double position = GetPlaybackPosition() + 0.001;
    const std::size_t begun = FindFirstChapterAfter(position);
    if (begun == 0) {
        SeekTo(0);
    } else if (position - g_chapters[begun - 1].start > 3) {
        GoToChapter(begun - 1);
    } else if (begun == 1) {
        SeekTo(0);
        SpeakTranslated("Beginning");
    } else {
        GoToChapter(begun - 2);
    }
    return true;
}
