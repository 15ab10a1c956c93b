/*
 * Checks the readers that turn podcast feeds, search answers, chapter lists and OPML into plain
 * records. Inputs are literals, often cut short or missing a value, and the expectations show
 * which entries survive and that a gap is not filled from a neighbour. The markup tests come first
 * because feed titles, addresses and descriptions need the same decoding.
 */
#include "online/podcasts/feed.h"

#include <gtest/gtest.h>

#include "online/podcasts/json_answers.h"
#include "online/podcasts/markup.h"
#include "online/podcasts/opml.h"

namespace {

using TextPair = std::pair<const wchar_t*, const wchar_t*>;

// Entities are decoded twice, as feeds often escape text that was already escaped: &amp;amp;
// becomes &amp; and then &. Numbers that are zero, negative, empty or above 65535 stay as written.
// The CDATA wrapper comes off when it encloses the whole trimmed text, so an inner ]]> survives.
TEST(PodcastMarkup, DecodesAnElementsText) {
    for (const auto& [xml, text] : std::vector<TextPair>{
             {L"<title lang='en'>A &amp;amp; B &amp;lt;3&nbsp;&quot;&apos;</title>", L"A & B <3 \"'"},
             {L"<title>It&#8217;s &#xE9;&#X41;&amp;#66;&#38;#67;</title>", L"It’s éABC"},
             {L"<title>&#128512;&#65536;&#0;&#-1;&#;&#x;&#12</title>", L"&#128512;&#65536;&#0;&#-1;&#;&#x;&#12"},
             {L"<title> <![CDATA[<b>a]]>b&amp;</b>]]> </title>", L"<b>a]]>b&</b>"},
             {L"<title>]]><![CDATA[open</title>", L"]]><![CDATA[open"},
             {L"<itunes:title>no</itunes:title><title>1</title><title>2</title>", L"1"},
             {L"<title>never closed", L""},
             {L"<TITLE>capitals</TITLE>", L""}}) {
        EXPECT_EQ(FindXmlElementText(xml, L"title"), text) << xml;
    }
}

// Tags are dropped before entities are decoded, or the <b> that entities spell out would vanish
// too. A closing p gives a blank line and a br one break, but a longer run of them still gives a
// single blank line. A < that never meets its > stays as text.
TEST(PodcastMarkup, TurnsHtmlIntoLines) {
    for (const auto& [html, text] :
         std::vector<TextPair>{{L"a<p>b</p>c<br/>d", L"ab\r\n\r\nc\r\nd"},
                               {L"a</div>b<br /><br></p></p>c\r\nd<BR>e", L"a\r\nb\r\n\r\nc\r\nde"},
                               {L"&amp;lt;b&gt;&nbsp;it&#39;s &amp;nbsp;", L"<b> it's &nbsp;"},
                               {L"<i>1</i> < 2 <br", L"1 < 2 <br"}}) {
        EXPECT_EQ(HtmlToPlainText(html), text) << html;
    }
}

TEST(PodcastFeed, KeepsTheItemsThatHaveATitleAndAnEnclosure) {
    const PodcastFeed feed = ReadPodcastFeed(
        LR"(<rss><channel><title>Show</title>
        <item><title>One</title><pubDate>Mon, 01 Jan 2024</pubDate><description>First</description>
            <podcast:chapters type="json" url="https://a.example/c?x=1&amp;y=2"/>
            <enclosure length="1" url="https://a.example/1.mp3?x=1&amp;y=2"/></item>
        <item><title>No enclosure</title><media:content url="https://a.example/picture.jpg"/></item>
        <item><enclosure url="https://a.example/untitled.mp3"/></item>
        <item><title>Two</title><enclosure url=' HTTP://a.example/2.mp3'/></item>
        </channel><item><title>Cut</title><enclosure url="https://a.example/3.mp3"/>)");
    EXPECT_EQ(feed.title, L"Show");
    // The count covers the opening tags, including the item that is never closed, so it can exceed
    // the number of episodes kept.
    EXPECT_EQ(feed.item_tags, 5);
    ASSERT_EQ(feed.episodes.size(), 2u);
    // Attribute values are decoded as well, or the address would keep its &amp;.
    EXPECT_EQ(feed.episodes[0].url, L"https://a.example/1.mp3?x=1&y=2");
    EXPECT_EQ(feed.episodes[0].chapters_url, L"https://a.example/c?x=1&y=2");
    EXPECT_EQ(FormatEpisodeLine(feed.episodes[0]), L"One (01 Jan 2024) - First");
    EXPECT_EQ(feed.episodes[1].url, L"HTTP://a.example/2.mp3");
    EXPECT_EQ(FormatEpisodeLine(feed.episodes[1]), L"Two");

    // A channel without a title must not borrow that of its first episode.
    EXPECT_EQ(ReadPodcastFeed(L"<channel><item><title>An episode's</title></item></channel>").title, L"");
}

TEST(PodcastFeed, NoElementTakesTheAddressOfALaterOne) {
    // The enclosure's title holds both an apostrophe and a >, so neither may end the value or the
    // tag. In the second item the enclosure has no address, and taking the image's would wrongly
    // yield an episode.
    const PodcastFeed feed = ReadPodcastFeed(
        LR"(<item><title>T</title><podcast:chapters url='https://a.example/c'/>
            <enclosure title="It's >1" url='https://a.example/1.mp3'/><image url="https://a.example/1.jpg"/></item>
        <item><title>No address</title><enclosure length="1"/><image url="https://a.example/2.jpg"/></item>)");
    ASSERT_EQ(feed.episodes.size(), 1u);
    EXPECT_EQ(feed.episodes[0].url, L"https://a.example/1.mp3");
    EXPECT_EQ(feed.episodes[0].chapters_url, L"https://a.example/c");
}

TEST(PodcastFeed, AnEnclosureCannotPointThePlayerAwayFromTheWeb) {
    // The last address looks like a web address until its &#10; is decoded into a line break, so
    // the check has to look at the decoded text.
    for (const std::wstring url : {LR"(\\stranger\share\a.mp3)", LR"(C:\Users\me\list.m3u)", L"file:///C:/a.mp4",
                                   L"edl://a.mp4", L"https://a.example/a.mp3&#10;File2=C:\\a.mp3"}) {
        EXPECT_TRUE(ReadPodcastFeed(L"<item><title>T</title><enclosure url=\"" + url + L"\"/></item>").episodes.empty())
            << url;
    }
}

TEST(PodcastFeed, AnEpisodesLineHoldsAtMost150CharactersOfItsDescription) {
    const std::wstring text(150, L'x');
    // Markup and surrounding blanks do not count towards the limit, so exactly 150 characters stay
    // whole.
    EXPECT_EQ(FormatEpisodeLine({L"T", L"<p>&nbsp;\n" + text + L"</p>", L"", L"Mon, 1 Jan 2024", L""}), L"T - " + text);
    // With 151 characters, 147 are kept and three dots fill the line up to 150.
    EXPECT_EQ(FormatEpisodeLine({L"T", text + L"x", L"", L"", L""}), L"T - " + text.substr(3) + L"...");
}

// The brace and escaped quotes inside a name must not end its object. The hit with a null address
// is dropped, and the one without an artist gets an empty string, not the artist before it.
TEST(PodcastSearch, EachHitKeepsItsOwnValues) {
    const auto results = ParsePodcastSearchResults(
        LR"({"resultCount":3, "results": [
        {"artistName":"Ann", "collectionName":"The \"A\" {caf\u00e9", "feedUrl":"https:\/\/a.example\/f", "genres":["x"]},
        {"artistName":"Bob", "collectionName":"No feed", "feedUrl":null, "country":"USA"},
        {"collectionName" : "No artist", "feedUrl" : "https://c.example/f"}]})");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].name, L"The \"A\" {café");
    EXPECT_EQ(results[0].feed_url, L"https://a.example/f");
    EXPECT_EQ(results[0].artist, L"Ann");
    EXPECT_EQ(results[1].feed_url, L"https://c.example/f");
    EXPECT_EQ(results[1].artist, L"");
}

TEST(PodcastChapters, KeepTheOrderOfTheFile) {
    const auto chapters = ParsePodcastChapters(
        LR"({"version":"1.2.0", "title":"Show", "chapters": [
        {"startTime": 90.5, "title": "a \"}]\" b\\", "location": {"name": "Here"}},
        {"title": "No start"}, {"startTime": 1e999, "title": null}], "other": [{"startTime": 5}]})");
    // Brackets inside a title do not end the list, and the array named other lies outside it. A
    // missing start and one too large for a double both become 0, and nothing is sorted, so 90.5
    // stays first.
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0].start, 90.5);
    EXPECT_EQ(chapters[0].title, L"a \"}]\" b\\");
    EXPECT_EQ(chapters[1].start, 0);
    EXPECT_EQ(chapters[2].start, 0);
    EXPECT_EQ(chapters[2].title, L"");
}

// A folder has no address and gives no feed, but its children are still found. The text attribute
// wins over title, a feed without either keeps an empty name, and the unclosed last outline is
// dropped.
TEST(Opml, FindsFeedsAtAnyDepthAndInEitherSpelling) {
    const std::vector<OpmlFeed> feeds = {{L"A & B", L"http://a/?x&y"}, {L"C", L"http://c/"}, {L"", L"http://d/"}};
    EXPECT_EQ(ParseOpml(LR"(<outline text="Folder"><outline title="no" text="A &amp; B" xmlUrl="http://a/?x&amp;y"/>
        <outline title='C' xmlurl='http://c/'/></outline><outline xmlUrl="http://d/"/><outline xmlUrl="http://cut/")"),
              feeds);
}

}  // namespace
