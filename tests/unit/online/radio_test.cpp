/*
 * Checks how answers from radio directories and the text of playlists become lists of stations and
 * streams. Inputs are literals, so no network is involved, and unusable entries sit among good
 * ones to show that they are dropped without harming the rest. Station results are reduced to one
 * line each for comparison, while streams are compared as pairs of address and name.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "online/radio/station_answers.h"
#include "online/radio/station_list.h"
#include "online/radio/stream_playlist.h"

namespace {

using Texts = std::vector<std::wstring>;
using Options = std::vector<StreamOption>;

// The address and the station id are joined without a gap, so a field filled by mistake shows up
// in the comparison.
Texts Summarize(const std::vector<StationSearchResult>& stations) {
    Texts lines;
    for (const auto& station : stations)
        lines.push_back(DescribeStation(station) + L" " + station.url + station.station_id);
    return lines;
}

// The resolved address wins over the plain one, which stands in when the other is empty. A bitrate
// of 0 is left out of the description, and the object cut off at the end is dropped.
TEST(StationAnswers, TheDirectoryNeedsANameAndAUrl) {
    const wchar_t* answer =
        LR"([{"name":"A } \"1\"","url":"a.pls","url_resolved":"a.mp3","country":"Peru","bitrate":64},
        {"name":"","url":"nameless"}, {"name":"Nowhere","url":null},
        {"name":"B","url":"http:\/\/b","url_resolved":"","bitrate":0}, {"name":"Cut","url":"c")";
    EXPECT_EQ(Summarize(ReadRadioBrowserStations(answer)), (Texts{L"A } \"1\" (Peru) [64k] a.mp3", L"B http://b"}));
}

// Names are decoded twice, so &amp;amp; ends as &. The outline without a URL must not take the one
// that follows it.
TEST(StationAnswers, TuneInGivesItsAudioOutlines) {
    const wchar_t* answer =
        LR"(<outline type="link" text="Genre" URL="g"/>
        <outline type="audio" text="R&amp;amp;B &apos;n&amp;quot;" URL="a" bitrate="96" subtext="Soul"/>
        <outline type="audio" text="No URL"/> <outline type="audio" text="Long form" URL="b"></outline>
        <outline type="audio" text="Cut" URL="c")";
    EXPECT_EQ(Summarize(ReadTuneInStations(answer)), (Texts{L"R&B 'n\" (Soul) [96k] a", L"Long form b"}));
}

// Stations are taken from the right list alone, not from its neighbours more or artists. Call
// letters are put in front unless the name already contains them, as KIIS FM does, and a
// description stands in for a missing name.
TEST(StationAnswers, IHeartHasThreeShapesOfAnswer) {
    const std::pair<const wchar_t*, Texts> cases[] = {
        {L"{\"hits\":[{\"name\":\"Z100\",\"callLetters\":\"WHTZ\",\"city\":\"NYC\",\"state\":\"NY\",\"id\":1469\n},"
         L"{\"name\":\"No id\"}],\"more\":[{\"id\":2,\"name\":\"Outside\"}]}",
         {L"WHTZ - Z100 (NYC, NY) 1469"}},
        {LR"({"stations":{"tags":[],"results":[{"id":"7","name":"KIIS FM","callLetters":"KIIS","state":"CA"}]}})",
         {L"KIIS FM (CA) 7"}},
        {LR"({"results":{"artists":[{"id":1,"name":"Singer"}],"stations":[{"id":8,"description":"Talk"}]}})",
         {L"Talk 8"}},
        {L"<html>[{\"id\":1,\"name\":\"x\"}]", {}},
    };
    for (const auto& [answer, expected] : cases) EXPECT_EQ(Summarize(ReadIHeartStations(answer)), expected) << answer;

    const wchar_t* streams =
        LR"({"pls_stream":"early","streams":{"secure_hls_stream":"h","hls_stream":"h",
                                  "secure_shoutcast_stream":"s","flv_stream":""}})";
    // The address h occurs under two keys but is listed once. The order is not that of the answer,
    // and pls_stream is ignored because it lies outside the streams object.
    EXPECT_EQ(ReadIHeartStreams(streams), (Options{{L"s", L"Shoutcast (Secure)"}, {L"h", L"HLS"}}));
    // A single pick takes only the kinds that play best.
    EXPECT_EQ(ReadIHeartStreamUrl(streams), L"s");
    EXPECT_EQ(ReadIHeartStreamUrl(LR"({"streams":{"stw_stream":"w","flv_stream":"f","hls_stream":""}})"), L"");
}

// The query is cut off before the ending is compared, but a fragment is not, and an ending with no
// name before it does not count.
TEST(StreamPlaylist, IsKnownByTheEndOfItsPath) {
    for (const wchar_t* url : {L"http://a/b.PLS?x=1.mp3", L"a.m3u", L"a.m3u8"}) EXPECT_TRUE(IsPlaylistUrl(url)) << url;
    for (const wchar_t* url : {L"a.mp3?b.pls", L".m3u", L"a.m3u#top", L""}) EXPECT_FALSE(IsPlaylistUrl(url)) << url;
}

// An empty File1 lets the plain address below it through. In the third case the title outlasts an
// #EXTINF without one and a line that is no address, then goes to the next address.
TEST(StreamPlaylist, EntriesOfBothForms) {
    const std::pair<const char*, Options> cases[] = {
        {"[Playlist]\r\nFILE1= http://A \r\nFile3=http://c\nTitle3=Caf\xC3\xA9\nFile25=http://z",
         {{L"http://A", L"Stream 1"}, {L"http://c", L"Café"}}},
        {"[playlist]\nFile1= \nhttp://plain", {{L"http://plain", L"Stream 1"}}},
        {"#EXTINF:-1,One, two\n#EXTINF:5\nwords\n http://a \r\n#extinf:1,Comment\nhttp://b",
         {{L"http://a", L"One, two"}, {L"http://b", L"Stream 2"}}},
        {"\xEF\xBB\xBFhttp://a", {{L"http://a", L"Stream 1"}}},
        {"File1=http://a\n<html>", {}},
    };
    for (const auto& [body, entries] : cases) {
        EXPECT_EQ(ParsePlaylistEntries(body), entries) << body;
        // The shortcut for a single stream must agree with the full list, also when that is empty.
        EXPECT_EQ(ParsePlaylistFirstStream(body), entries.empty() ? L"" : entries.front().url) << body;
    }
}

TEST(StationList, ATitleBelongsToTheNextEntryOnly) {
    const Texts lines = {L"#extinf:-1, Rock, Pop", L"#EXTINF:3", L"#remark",  L"HTTPS://a", L"http://b",
                         L"#EXTINF:-1,A file",     L"song.mp3",  L"http://c", L"ftp://d"};
    EXPECT_EQ(ParseM3uStations(lines),
              (Options{{L"HTTPS://a", L"Rock, Pop"}, {L"http://b", L"http://b"}, {L"http://c", L"http://c"}}));
}

// Left in place, the line break would put the planted address on a line of its own, where players
// would read it as another entry.
TEST(StationList, ANameCannotAddALine) {
    EXPECT_EQ(FormatM3uStations({{1, L"A\nhttp://planted", L"http://a", 0, 0}}),
              std::string(kUtf8Mark) + "#EXTM3U\r\n#EXTINF:-1,A http://planted\r\nhttp://a\r\n");
}

}  // namespace
