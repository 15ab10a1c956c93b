/*
 * Checks the rules that decide how a sound source is reached and read: the proxy for a host, the
 * text encoding of tags, which plugins are loaded, whether bytes look like media, and when
 * buffered audio is handed to the player. The first four are plain functions tried on tables of
 * inputs. ReadAhead keeps state between calls, so its fixture feeds it frames and passes in the
 * time of each read instead of waiting.
 */
#include <gtest/gtest.h>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/media_signature.h"
#include "platform/sound/sources/bytes/proxy_rules.h"
#include "platform/sound/sources/bytes/tag_text.h"
#include "platform/sound/sources/net/read_ahead.h"
#include "platform/sound/sources/open.h"

namespace sound {
namespace {

using namespace std::chrono_literals;

TEST(ProxyRules, ChoosesBySchemeAndHonoursTheBypassList) {
    // An entry without a scheme serves any scheme, while a list that names schemes but not the
    // wanted one means a direct connection, written as an empty string. In a*b*b the stars may
    // match nothing, but both b's are needed, so "ab" still goes through the proxy. <local> means
    // names without a dot, and loopback addresses bypass the proxy even with an empty list.
    const struct {
        const char *proxies, *bypass, *scheme, *host, *chosen;
    } cases[] = {
        {"gate:8080", "", "https", "radio.example", "http://gate:8080"},
        {"http=plain:1;https=http://secure:2", "", "https", "radio.example", "http://secure:2"},
        {"http=plain:1;socks=other:3", "", "https", "radio.example", ""},
        {"gate:1", "*.Example; 10.*", "http", "Radio.example", ""},
        {"gate:1", "*.example;10.*", "http", "10.1.2.3", ""},
        {"gate:1", "*.example;a*b*b", "http", "radio.example.org", "http://gate:1"},
        {"gate:1", "a*b*b", "http", "ab", "http://gate:1"},
        {"gate:1", "<local>", "http", "nas", ""},
        {"gate:1", "<local>", "http", "nas.home", "http://gate:1"},
        {"gate:1", "", "http", "127.0.0.1", ""},
        {"gate:1", "", "http", "127.example", "http://gate:1"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ChooseProxy(row.proxies, row.bypass, row.scheme, row.host), row.chosen) << row.bypass << row.host;
    }
}

TEST(TagText, OnlyValidUtf8IsLeftAsItIs) {
    EXPECT_EQ(ToUtf8("é 音 🎵"), "é 音 🎵");
    // Bytes that are not valid UTF-8 are read as Windows-1252. There 0x80 is the euro sign, as the
    // next cases show; in Latin-1 it would be a control character.
    EXPECT_EQ(ToUtf8("caf\xE9"), "café");
    EXPECT_EQ(ToUtf8("\xC0\x80"), "À€");       // overlong
    EXPECT_EQ(ToUtf8("\xED\xB0\x80"), "í°€");  // half of a UTF-16 pair
}

TEST(PluginFamilies, EveryFamilyButAudioCdsIsRead) {
    for (const wchar_t* name :
         {L"bassflac.dll", L"bassopus.dll", L"basswma.dll", L"basswv.dll", L"bassape.dll", L"bassalac.dll",
          L"bassmidi.dll", L"bassdsd.dll", L"basshls.dll", L"bassmix.dll", L"BASS_AAC.dll"}) {
        EXPECT_TRUE(ReadsPluginFamily(name)) << name;
    }
    EXPECT_FALSE(ReadsPluginFamily(L"basscd.dll"));
}

// Files by their fixed marks, and texts that only look like them; the app tests send real MP3, Ogg, MP4 and WebM.
TEST(MediaSignature, KnowsContainersAndTakesNoTextForOne) {
    using namespace std::string_literals;
    // A frame takes 144 * 128000 / 44100 = 417 bytes, 4 of header and 413 of filling, so the
    // second header stands exactly where the first one says.
    std::string twoFrames = "\xFF\xFB\x90\x44"s + std::string(413, '\x55');  // MPEG-1 layer 3 at 128 kbps
    twoFrames += twoFrames;
    std::string packets;  // a transport stream, joined in the middle of a packet as a broadcast may be
    // Packets are 188 bytes long and begin with 0x47. Cutting off 100 bytes puts the first mark at
    // offset 88, so it has to be found by its spacing.
    for (int i = 0; i < 9; ++i) packets += "\x47\x01\x00\x10"s + std::string(184, '\x55');
    for (const std::string& media : {"RIFF\x24\x08\0\0WAVEfmt "s, "\0\0\0 ftypM4A "s, "fLaC\0\0\0\x22"s,
                                     "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\0\xAA"s, "ID3\x04\0\0\0\0\x01\0"s,
                                     twoFrames, packets, packets.substr(100)}) {
        EXPECT_TRUE(StartsLikeMedia(media, true)) << testing::PrintToString(media);
    }
    const std::string feed = "\xEF\xBB\xBF<?xml version=\"1.0\"?><rss><channel><title>RIFF WAVE ftyp</title>";
    // The byte order mark 0xFF 0xFE also starts with the eleven set bits of an MPEG frame sync.
    std::string utf16 = "\xFF\xFE"s;  // a space, then the tag
    for (const char c : " <rss version=\"2.0\"><channel>"s) utf16 += std::string{c, '\0'};
    for (const std::string& text : {feed, utf16, "RIFF....AVIX"s, ""s}) {
        EXPECT_FALSE(StartsLikeMedia(text, true)) << testing::PrintToString(text);
    }
    EXPECT_FALSE(StartsLikeMedia(twoFrames, false)) << "two frames are no run where more could follow";
}

// A frame is a millisecond here.
class ReadAheadTest : public testing::Test {
protected:
    void Push(std::size_t frames, std::optional<Tags> tags = {}) { buffer_.Push(std::vector<float>(frames), tags); }
    ReadResult ReadAt(std::chrono::milliseconds time) {
        // Larger than what these tests push, so a read takes whatever the buffer is willing to
        // give.
        std::vector<float> samples(20000);
        return buffer_.Read(samples.data(), samples.size(), ReadAhead::Clock::time_point(1h + time));
    }

    // 1000 frames a second in one channel, so frames, samples and milliseconds are the same count.
    ReadAhead buffer_{{1000, 1}, {"", 30000, 10000, 50}};
};

TEST_F(ReadAheadTest, StartsOnASecondAndGathersThePrebufferOnlyAfterARealUnderrun) {
    Push(900);
    EXPECT_EQ(ReadAt(0ms).frames, 0u);
    Push(100);
    EXPECT_EQ(ReadAt(0ms).frames, 1000u);

    // Empty, but the player still has half a second.
    EXPECT_EQ(ReadAt(500ms).state, ReadState::kStarved);
    Push(100);
    // 1100 frames have been handed out by now, enough to last until 1100 ms, so these 100 come at
    // once. The read at 1200 ms is past that point, and from then on 5000 frames must gather
    // first.
    EXPECT_EQ(ReadAt(600ms).frames, 100u);

    EXPECT_EQ(ReadAt(1200ms).state, ReadState::kStarved);
    Push(4900);
    EXPECT_EQ(ReadAt(6000ms).frames, 0u);
    Push(100);
    EXPECT_EQ(ReadAt(6100ms).frames, 5000u);
}

TEST_F(ReadAheadTest, AShortEndIsHandedOutAndTagsSurviveASeek) {
    const Tags tags{{BASS_TAG_OGG, "next"}};
    Push(10, tags);
    // Drops the 10 frames, but not the tags that came with them.
    buffer_.Clear();
    Push(20);
    // 20 frames are far below the second needed to start; the end of the stream releases them.
    buffer_.End();
    const ReadResult result = ReadAt(0ms);
    EXPECT_EQ(result.frames, 20u);
    EXPECT_EQ(result.state, ReadState::kEnded);
    EXPECT_EQ(result.new_tags, tags);
}

}  // namespace
}  // namespace sound
