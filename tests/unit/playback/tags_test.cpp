/*
 * Builds ID3 tags byte by byte and checks what the readers find in them, along with stream titles,
 * tag lists and chapters from comments. The helpers nest: ChapterFrame wraps embedded frames in a
 * Frame, Tag puts the header before the frames, and Number writes the sizes and times.
 */
#include <gtest/gtest.h>

#include "playback/chapter_tags.h"
#include "playback/id3.h"
#include "playback/tag_text.h"

using namespace std::string_literals;

namespace {

std::string Number(std::size_t value, int bitsPerByte) {
    std::string bytes;
    // Highest byte first. With 7 bits the top bit of each byte stays clear: 200 becomes 0, 0, 1,
    // 72, but with 8 bits 0, 0, 0, 200.
    for (int i = 3; i >= 0; --i) bytes += static_cast<char>(value >> i * bitsPerByte & ((1 << bitsPerByte) - 1));
    return bytes;
}

std::string Frame(const std::string& id, const std::string& data, int version = 3) {
    // Version 4 writes frame sizes with 7 bits per byte, version 3 with 8. Below 128 both look the
    // same.
    return id + Number(data.size(), version == 4 ? 7 : 8) + "\0\0"s + data;
}

std::string Tag(const std::string& body, char version = 3, char flags = 0) {
    // The size of the whole tag has 7 bits per byte in both versions.
    return "ID3"s + version + '\0' + flags + Number(body.size(), 7) + body;
}

std::string ChapterFrame(int milliseconds, const std::string& embedded) {
    // After the id and the start come the end time and two byte offsets, filled here with 0xFF.
    return Frame("CHAP", "id\0"s + Number(milliseconds, 8) + std::string(12, '\xFF') + embedded);
}

using Starts = std::vector<std::pair<double, std::wstring>>;

Starts Flatten(const std::vector<Chapter>& chapters) {
    Starts starts;
    for (const Chapter& chapter : chapters) starts.emplace_back(chapter.start, chapter.title);
    return starts;
}

}  // namespace

TEST(Id3, DecodesEveryEncoding) {
    // The first byte names the encoding. A zero ends the text, so a second value is left out.
    for (const std::string& data : {"\0\xE9t\xE9\0\0"s, "\1\xFF\xFE\xE9\0t\0\xE9\0\0\0"s, "\1\xFE\xFF\0\xE9\0t\0\xE9"s,
                                    "\2\0\xE9\0t\0\xE9"s, "\3été\0second value"s}) {
        EXPECT_EQ(DecodeId3TextFrame(data), "été");
    }
    EXPECT_EQ(DecodeId3TextFrame("\4text"), "");
    EXPECT_EQ(FindId3v2Frame(Tag(Frame("COMM", "\0engnote\0Hello"s)), "COMM"), "Hello");
    // In UTF-16 the description ends with two zero bytes, to be sought in steps of two: in
    // "n\0\0\0" a pair already begins at the second byte, half a character too early.
    EXPECT_EQ(FindId3v2Frame(Tag(Frame("COMM", "\1eng\xFF\xFEn\0\0\0\xFF\xFEH\0i\0"s)), "COMM"), "Hi");
}

TEST(Id3, WalksFramesByTheRulesOfTheirVersion) {
    const std::string filler(200, 'x');
    const std::string title = Frame("TIT2", "\3Song");
    EXPECT_EQ(FindId3v2Frame(Tag(Frame("PRIV", filler) + title), "TIT2"), "Song");
    // The 200 bytes of filler tell the size rules apart: read with 8 bits per byte, this size
    // would be 328 and the walk would miss the title.
    EXPECT_EQ(FindId3v2Frame(Tag(Frame("PRIV", filler, 4) + title, 4), "TIT2"), "Song");
    // An extended header's size leaves out its own four bytes in version 3 but counts them in
    // version 4, hence six bytes of filler here and two below.
    EXPECT_EQ(FindId3v2Frame(Tag(Number(6, 8) + "123456" + title, 3, 0x40), "TIT2"), "Song");
    EXPECT_EQ(FindId3v2Frame(Tag(Number(6, 7) + "12" + title, 4, 0x40), "TIT2"), "Song");
    // The title's last byte lies behind the end of the tag, so the frame does not count.
    EXPECT_EQ(FindId3v2Frame(Tag(title.substr(0, title.size() - 1)) + "g", "TIT2"), "");
    // A frame of size 0 ends the walk.
    EXPECT_EQ(FindId3v2Frame(Tag(Frame("PRIV", "") + title), "TIT2"), "");
}

TEST(StreamTitle, SplitsIntoArtistAndTitle) {
    const struct {
        const char *meta, *artist, *title;
    } cases[] = {
        {"StreamTitle='Guns N' Roses - A - B';StreamUrl='';", "Guns N' Roses", "A - B"},
        {"StreamTitle='Just a title'", "", "Just a title"},
        {"StreamTitle=\"A - B\"", "A", "B"},
        {"StreamTitle='never closed", "", ""},
        {"StreamTitle='Band - text=\"Song\" spot=\"M\"';", "Band", "Song"},
        {"StreamTitle='title=\"Song\",artist=\"Band\"';", "Band", "Song"},
        {"StreamTitle='artist=\"Band\"';", "", "artist=\"Band\""},
    };
    // The first " - " divides artist from title, and an apostrophe inside the value does not close
    // it. An artist without a title leaves the text whole.
    for (const auto& row : cases) {
        const SongName song = SplitStreamTitle(GetMetaTagValue(row.meta, "StreamTitle"));
        EXPECT_EQ(song.artist, row.artist) << row.meta;
        EXPECT_EQ(song.title, row.title) << row.meta;
    }
}

TEST(TagLists, MatchWholeNamesInAnyCase) {
    // TITLES is no match for TITLE, the first match wins, and the value starts after the first
    // equals sign.
    EXPECT_EQ(FindNameValueTag(SplitTagList("TITLES=no\0title=a=b\0TITLE=later\0"), "TITLE"), "a=b");
    EXPECT_EQ(GetHeaderTagValue({"ICY 200 OK", "icy-br:1\r\nICY-NAME:  Jazz\r\n"}, "icy-name"), "Jazz");
}

TEST(Chapters, ComeFromCommentsInTheOrderOfTheirNumbers) {
    const auto chapters =
        ReadVorbisChapters({"CHAPTER003=42.25", "chapter002name=Two", "CHAPTER002=02:10", "CHAPTER001=00:00:00.000",
                            "CHAPTER004=0", "CHAPTER005=1:01:30.5", "CHAPTER005URL=x", "CHAPTER006=inf"});
    // Sorted by number even where the starts run backwards, 130 before 42.25. The bare 0 and inf
    // give no chapter.
    EXPECT_EQ(Flatten(chapters),
              (Starts{{0, L"Chapter 1"}, {130, L"Two"}, {42.25, L"Chapter 3"}, {3690.5, L"Chapter 5"}}));
}

TEST(Chapters, ComeFromFramesInTheOrderOfTheirStarts) {
    const std::string tag =
        Tag(ChapterFrame(9500, Frame("TIT2", "\0Fin d'\xE9t\xE9"s)) + Frame("CHAP", "cut\0short"s) +
            ChapterFrame(0, Frame("WXXX", "url") + Frame("TIT2", "\0Début"s)) + ChapterFrame(4000, ""));
    // The untitled chapter is number 3 because it is the third readable frame in the tag, not the
    // third by start. "Début" is marked as Latin-1 but holds UTF-8, and is read as UTF-8.
    EXPECT_EQ(Flatten(ReadId3Chapters(tag)), (Starts{{0, L"Début"}, {4, L"Chapter 3"}, {9.5, L"Fin d'été"}}));
}
