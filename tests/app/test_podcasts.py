"""The Podcasts dialog and its downloads, by keys, against a loopback web."""
import base64
import itertools
import json
import re
import threading
import time

import pytest

from stage import wait_for, wait_until, win_path

FEED = "https://feeds.example/show.xml"
AUDIO = "https://cdn.example/"


def item(title, file, description="", chapters=None):
    return (f"<item><title>{title}</title><pubDate>Mon, 01 Jan 2024 08:00:00 GMT</pubDate>"
            f"<description><![CDATA[{description}]]></description>"
            f'<enclosure length="1" type="audio/mpeg" url="{AUDIO}{file}"/>'
            + (f'<podcast:chapters url="{chapters}" type="application/json"/>' if chapters else "") + "</item>\n")


def feed(*items, title="The Show"):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"><channel><title>{title}</title>\n'
            f"{''.join(items)}</channel></rss>")


def open_podcasts(player, subscriptions=(), **ini):
    """Starts the program with those (name, URL) subscriptions and opens the dialog."""
    player.start(ini=ini)
    if subscriptions:
        player.exit()
        for name, url in subscriptions:
            player.sql("INSERT INTO podcast_subscriptions (name, feed_url, last_updated) VALUES (?, ?, 0)", name, url)
        player.start()
    return player.open("Ctrl+Shift+P", "Podcasts")


def open_episodes(player, web, *items, name="The Show", **ini):
    web.route(FEED, feed(*items))
    dialog = open_podcasts(player, [(name, FEED)], **ini)
    player.press("Home")
    player.hear("Enter", f"{len(items)} episodes")
    return dialog


def turn_page(player, dialog, key):
    dialog["IDC_PODCAST_TABS"].set_focus()
    player.press(key)


def add_url(player, url, user="", password=""):
    player.open("Alt+A", "Add Podcast")
    for text in (url, user, password):
        player.type(text)
        player.press("Tab")
    player.press("Enter")


def read_report(player, title):
    report = player.dialog(title)
    text = report.find("edit").text
    player.press("Escape")
    report.wait_closed()
    return text


def files_in(folder):
    return {path.relative_to(folder).as_posix(): path.read_bytes() for path in folder.rglob("*") if path.is_file()}


def test_layout(player, look, web):
    web.route(FEED, feed(item("One", "1.mp3", "<p>About this episode</p>"), item("Two", "2.mp3")))
    dialog = open_podcasts(player, [("The Show", FEED)])
    player.press("Home", "Enter")
    dialog["IDC_PODCAST_TABS"].select(1)
    dialog["IDC_PODCAST_ADD_URL"].click()
    look.check(player.dialog(lambda title: title != "Podcasts"), "add-podcast")
    look.check(dialog, "podcasts")


def test_a_podcast_is_found_previewed_subscribed_and_played_with_its_chapters(player, web, media, sound, speech):
    hits = [{"artistName": "Nobody", "collectionName": "Without a feed", "genres": ["News"]},
            {"artistName": "Zoé", "collectionName": 'The "Show"', "feedUrl": FEED, "artistId": None},
            {"collectionName": "Gone", "feedUrl": "https://feeds.example/gone.xml"}]
    search = web.route("https://itunes.apple.com/search", json.dumps({"resultCount": 3, "results": hits}, indent=1))
    chapters = web.route(AUDIO + "chapters.json", {"chapters": [{"startTime": 0, "title": "Start"},
                                                               {"startTime": 30, "title": 'Café "talk"'}]})
    web.route(FEED, lambda request: request.redirect("https://moved.example/show.xml", 301))
    web.route("https://moved.example/show.xml", feed(item("Q &amp; A", "1.mp3", "<p>One</p>two", chapters)))
    web.route(AUDIO + "1.mp3", media.tone("1.mp3", [440, 880]))
    dialog = open_podcasts(player)

    turn_page(player, dialog, "Right")
    player.hear("Alt+U", "Select a podcast first")
    dialog["IDC_PODCAST_SEARCH_TEXT"].set_focus()
    player.type("thé & show")
    player.hear("Enter", "Searching, 2 results")
    assert web.wait_for_request(search).url == search + "?term=th%C3%A9+%26+show&media=podcast&limit=25"
    assert dialog.focus.rows == ['The "Show" - Zoé', "Gone"]
    player.hear("Enter", "Playing")
    sound.wait_for_tone(440)
    player.hear("Alt+U", "Subscribed")
    player.hear("Alt+U", "Already subscribed or failed")
    dialog["IDC_PODCAST_RESULTS"].set_focus()
    player.press("Down")
    player.hear("Enter", "No episodes found")
    web.route(search, "<html>Busy</html>", 503)
    dialog["IDC_PODCAST_SEARCH_TEXT"].set_focus()
    player.hear("Enter", "No results")
    assert dialog["IDC_PODCAST_RESULTS"].rows == []

    turn_page(player, dialog, "Left")
    player.press("Tab", "Down")
    player.hear("Enter", "1 episodes")
    assert dialog.focus.rows == ["Q & A (01 Jan 2024) - Onetwo"]
    assert dialog["IDC_PODCAST_DESCRIPTION"].text == "One\r\n\r\ntwo"
    player.hear("Enter", "Playing")
    player.press("Escape")
    dialog.wait_closed()
    for _ in range(13):
        if "hapter" in player.hear("."):
            break
    player.hear("Right", 'Chapter 2: Café "talk"')
    sound.wait_for_tone(880)


def test_a_search_is_heard_with_its_outcome_as_one_utterance(player, web):
    hits = [{"collectionName": name, "feedUrl": f"https://feeds.example/{name}.xml"} for name in ("A", "B", "C")]
    web.route("https://itunes.apple.com/search", {"resultCount": 3, "results": hits})
    dialog = open_podcasts(player)
    turn_page(player, dialog, "Right")
    dialog["IDC_PODCAST_SEARCH_TEXT"].set_focus()
    player.type("news")
    assert player.hear("Enter") == "Searching, 3 results"


def test_episodes_are_picked_by_keys_and_the_description_follows_the_caret(player, web, media, sound, speech):
    dialog = open_episodes(player, web, *(item(f"E{n}", f"{n}.wav", f"About {n}") for n in range(4)))
    episodes, description = dialog["IDC_PODCAST_EPISODES"], dialog["IDC_PODCAST_DESCRIPTION"]
    player.press("Down")
    wait_for(lambda: description.text, "About 1")
    player.press("Ctrl+Down", "Ctrl+Space", "Ctrl+Space", "Ctrl+Down", "Ctrl+Down", "Ctrl+Space")
    assert episodes.selected_rows == [1, 3]
    wait_for(lambda: description.text, "About 3")
    em_getsel = 0xB0
    player.press("Tab")
    assert dialog.focus == description and description.send(em_getsel) == 0

    web.route(AUDIO + "1.wav", media.tone("1.wav", 440, seconds=1))
    web.route(AUDIO + "3.wav", media.tone("3.wav", 660))
    player.press("Shift+Tab")
    player.hear("Enter", "Playing 2 episodes")
    sound.wait_for_tone(660)

    player.press("Home", "Enter")  # This one is not on the server, and must not be called "Playing".
    player.dismiss(lambda title: title != "Podcasts")
    speech.assert_silent()

    # The wait is announced with its outcome, as one utterance, since nothing speaks while the dialog waits.
    answered = threading.Event()
    web.route(FEED, lambda request: answered.wait(30) and request.reply(feed(item("New", "new.mp3"))))
    player.press("F5", wait=False)
    web.wait_for_request(FEED)
    speech.assert_silent()
    answered.set()
    assert speech.wait() == "Loading episodes, 1 episodes"
    assert dialog.focus == episodes and episodes.rows == ["New (01 Jan 2024)"]
    wait_for(lambda: player.sql("SELECT last_updated > 0 FROM podcast_subscriptions"), [(1,)])


def test_subscriptions_are_moved_removed_and_round_trip_through_opml(player, web, media, speech, desktop):
    odd = ("Tom & Zoé's <\"show\">", "https://feeds.example/t?a=1&b='2'")
    dialog = open_podcasts(player, [("Alpha", FEED), odd])
    player.press("Home", "Ctrl+Up")
    speech.assert_silent()
    assert player.hear("Ctrl+Down") == f"Alpha moved below {odd[0]}"
    player.press("Ctrl+Down")
    speech.assert_silent()
    assert player.hear("Ctrl+Up") == "Alpha moved to top"
    player.press("Ctrl+Down")

    def export(path):
        dialog["IDC_PODCAST_EXPORT"].click()
        player.dialog("Export OPML").choose(path)

    exported = media.folder / "mine.opml"
    export(exported.with_suffix(""))
    speech.wait("Exported 2 subscriptions")
    content = exported.read_bytes()
    assert content.decode() == """\ufeff<?xml version="1.0" encoding="UTF-8"?>
<opml version="2.0">
  <head>
    <title>Lirabel Podcast Subscriptions</title>
  </head>
  <body>
    <outline type="rss" text="Tom &amp; Zoé&apos;s &lt;&quot;show&quot;&gt;" xmlUrl="https://feeds.example/t?a=1&amp;b='2'"/>
    <outline type="rss" text="Alpha" xmlUrl="https://feeds.example/show.xml"/>
  </body>
</opml>
"""

    subscriptions = dialog["IDC_PODCAST_SUBSCRIPTIONS"]
    subscriptions.set_focus()
    player.press("Home", "Delete")
    assert player.dismiss("Unsubscribe", button="IDNO") == f'Unsubscribe from "{odd[0]}"?'
    player.press("Delete")
    player.dismiss("Unsubscribe", button="IDYES")
    speech.wait("Unsubscribed")
    assert subscriptions.rows == ["Alpha"]

    with desktop.holding([exported]):
        export(exported)
        player.dismiss(lambda title: title != "Podcasts", button="IDYES")
        speech.wait("Failed to create file")
    assert files_in(media.folder) == {"mine.opml": content}

    untitled = web.route("https://feeds.example/untitled.xml", feed(item("E", "e.mp3"), title="Its Own Name"))
    outlines = f'<outline xmlUrl="{untitled}"/><outline xmlUrl="https://dead.example/"/>'
    turn_page(player, dialog, "Right")
    for path, outcome in [(exported, "Imported 1 feeds, 1 skipped"),
                          (media.write("huge.opml", outlines.ljust(10 * 2**20 + 1)), "No feeds found in file"),
                          (media.write("untitled.opml", outlines), "Imported 2 feeds")]:
        player.open("Alt+I", "Import OPML").choose(path)
        speech.wait(outcome)
    assert subscriptions.rows == ["Alpha", odd[0], "Its Own Name", "Unknown Podcast"]
    assert odd in player.sql("SELECT name, feed_url FROM podcast_subscriptions")


def members_only(request):
    """The feed for the login me:s3cret, and a request for a login to anyone else."""
    if request.headers.get("Authorization") == "Basic " + base64.b64encode(b"me:s3cret").decode():
        request.reply(feed(item("E", "e.mp3"), title="Members"))
    else:
        request.reply("Who are you?", 401, {"WWW-Authenticate": 'Basic realm="feed"'})


def test_a_login_serves_one_request_on_the_urls_own_port_and_is_kept_nowhere(player, web, speech):
    url = web.route("/members.xml", members_only)
    dialog = open_podcasts(player)
    turn_page(player, dialog, "Right")
    player.open("Alt+A", "Add Podcast")
    player.type("  ")
    player.press("Enter")
    assert player.dismiss("Add Podcast") == "Please enter a feed URL."
    player.press("Escape")

    add_url(player, url, "me", "s3cre")
    speech.wait("Failed to fetch feed")
    report = read_report(player, "Podcast Fetch Failed")
    assert "HTTP status: 401" in report and "s3cre" not in report
    stranger = web.route("https://stranger.example/", members_only)
    add_url(player, web.route("/away", lambda request: request.redirect(stranger)), "me", "s3cret")
    assert "HTTP status: 401" in read_report(player, "Podcast Fetch Failed")
    url = web.route("/old/feed", lambda request: request.redirect("../members.xml", 308))
    add_url(player, f" {url} ", "me", "s3cret")
    speech.wait("Podcast added")

    # The same holds for a login that is typed into the URL.
    for typed, shown in [("https://me:s3cre@t@stranger.example/?a@b", stranger + "?a@b"), ("me:s3cret@host", "host")]:
        add_url(player, typed)
        assert read_report(player, "Podcast Fetch Failed").startswith(f"Feed URL:\r\n{shown}\r\n")
    add_url(player, stranger.replace("//", "//me:s3cret@"))
    speech.wait("Podcast added")
    player.press("Escape")
    player.exit()
    assert player.sql("SELECT name, feed_url FROM podcast_subscriptions") == [("Members", url), ("Members", stranger)]
    for path in [*player.folder.glob("Lirabel.[id]*"), *player.local_folder.glob("*.log")]:
        assert not any("s3cre".encode(encoding) in path.read_bytes() for encoding in ("utf-8", "utf-16-le")), path


def test_a_login_is_sent_again_when_the_server_hangs_up_late_after_asking_for_it(player, web, speech):
    # The first answer says that the connection closes, but the server takes its time to close it.
    def closing_late(request):
        members_only(request)
        if len(web.requests) == 1:
            time.sleep(0.5)

    dialog = open_podcasts(player)
    turn_page(player, dialog, "Right")
    add_url(player, web.route("/members.xml", closing_late), "me", "s3cret")
    speech.wait("Podcast added")


def long_feed(episodes, channel_description=""):
    """A feed of the size that real ones have: every item carries a few kilobytes of show notes."""
    notes = "<p>" + "In this episode we talk about many things. " * 60 + "</p>"
    head = f"<description>{channel_description}</description>\n"
    return feed(head, *(item(f"Episode {n}", f"{n}.mp3", f"{n}: {notes}") for n in range(episodes, 0, -1)))


def test_a_zero_byte_is_text_like_any_other(player, web):
    web.route(FEED, long_feed(60, "Stray \0 byte"))
    dialog = open_podcasts(player, [("Notes", FEED)])
    player.press("Home")
    player.hear("Enter", "60 episodes")
    assert dialog["IDC_PODCAST_EPISODES"].rows[59].startswith("Episode 1 (01 Jan 2024) - 1: In this episode")


def test_a_large_feed_on_a_slow_line_loses_nothing(player, web, speech):
    """Well over two minutes for some 3 MB, each pause well within the time-out that a single read may take."""
    body = long_feed(1000).encode()
    pieces = 300
    size = -(-len(body) // pieces)

    def slow(request):
        request.begin(headers={"Content-Length": len(body), "Content-Type": "application/rss+xml"})
        for start in range(0, len(body), size):
            request.send(body[start:start + size])
            request.stall(0.5)

    web.route(FEED, slow)
    open_podcasts(player, [("Slow", FEED)])
    player.press("Home", "Enter")
    speech.wait("1000 episodes", timeout=240)


def test_bad_feeds_end_in_a_report(player, web, speech):
    def cut(request):
        request.begin(headers={"Content-Length": 9999})
        request.send("<rss><channel><item><title>Cu")

    def endless(request):
        request.begin()
        while True:
            request.send("x" * 2**20)

    site = "https://bad.example/"
    cases = {
        web.route(site + "page", "<html>\nGone</html>", 404):
            re.escape(f"Feed URL:\r\n{site}page\r\n\r\nHTTP status: 404\r\nBytes received: 18\r\n"
                      "<item> tags in XML: 0\r\nEpisodes extracted (had audio URL + title): 0\r\n\r\n"
                      "Response preview (first 400 chars):\r\n<html>\r\nGone</html>"),
        web.route(site + "empty", ""): r"status: 200\r\nBytes received: 0\r\n.*title\): 0$",
        web.route(site + "cut", cut): r"Network error: 12030 - .+\r\nBytes received: 29\r\n<item> tags in XML: 0\r\n",
        web.route(site + "latin", "<item>é</item>".encode("latin-1")): "<item>\ufffd</item>$",
        web.route(site + "endless", endless): r":\r\nx{400}$",
        web.route(site + "loop", lambda request: request.redirect("loop")):
            r"status: 302\r\nNetwork error: 12156",
        "http://127.0.0.1:1/dead": r"status: \(not reached\)\r\nNetwork error: 12\d+",
        "HTTPS://bad.example/page": r"\(not reached\)\r\nError: Unsupported URL scheme \(expected http:// or https://\)",
    }
    dialog = open_podcasts(player, [(str(number), url) for number, url in enumerate(cases)])
    for number, (url, expected) in enumerate(cases.items()):
        dialog["IDC_PODCAST_SUBSCRIPTIONS"].select(number)
        player.hear("F5", "Failed to load episodes")
        assert re.search(expected, read_report(player, "Podcast Load Failed"), re.DOTALL), url


def endless_sound(path, start=0, content_type=None):
    """The file over and over, at about the pace of a station at 128 kbit/s, until the test ends."""
    body = path.read_bytes()

    def answer(request):
        request.begin(headers={"Content-Type": content_type} if content_type else {})
        for offset in itertools.count(start, 4096):
            request.send(body[offset % len(body):][:4096])
            request.stall(0.25)
    return answer


def test_an_address_that_sends_sound_is_refused_at_once(player, web, media, speech):
    site = "https://sound.example/"
    bare = media.tone("bare.mp3", seconds=5, options=["-id3v2_version", 0, "-write_xing", 0])
    by_type = r"status: 200\r\nNetwork error: 1630 - .+\r\nBytes received: 0\r\n.*: 0$"
    by_bytes = r"status: 200\r\nNetwork error: 1630 - .+\r\nBytes received: [1-9]\d*\r\n.*preview"
    cases = {
        web.route(site + "station", endless_sound(media.tone("a.mp3", seconds=5), content_type="audio/mpeg")): by_type,
        web.route(site + "film", endless_sound(media.video("a.mp4", seconds=2), content_type="video/mp4")): by_type,
        web.route(site + "tagged", endless_sound(media.tone("b.mp3", seconds=5), content_type="text/xml")): by_bytes,
        # Bare frames, from the middle of one, as a station's server may start.
        web.route(site + "bare", endless_sound(bare, start=1001)): by_bytes,
        web.route(site + "ogg", endless_sound(media.tone("a.ogg", seconds=5), content_type="application/ogg")): by_bytes,
        web.route(site + "webm", endless_sound(media.video("a.webm", seconds=2))): by_bytes,
        web.route(site + "ts", endless_sound(media.video("a.ts", seconds=2), start=1001)): by_bytes,
    }
    dialog = open_podcasts(player, [(str(number), url) for number, url in enumerate(cases)])
    for number, (url, expected) in enumerate(cases.items()):
        dialog["IDC_PODCAST_SUBSCRIPTIONS"].select(number)
        player.hear("F5", "Failed to load episodes")
        assert re.search(expected, read_report(player, "Podcast Load Failed"), re.DOTALL), url

    turn_page(player, dialog, "Right")
    add_url(player, site + "station")
    speech.wait("Failed to fetch feed")
    assert re.search(by_type, read_report(player, "Podcast Fetch Failed"), re.DOTALL)


@pytest.fixture
def downloads(tmp_path):
    (tmp_path / "downloads").mkdir()
    return tmp_path / "downloads"


def test_only_whole_episodes_are_saved_and_the_summary_is_true(player, web, speech, downloads):
    def cut(request):
        request.begin(headers={"Content-Length": 100})
        request.send("half")

    answers = {"good.m4a": "good", "cut.mp3": cut, "empty.mp3": "",
               "moved": lambda request: request.redirect(AUDIO + "good.m4a")}
    for file, answer in answers.items():
        web.route(AUDIO + file, answer)
    web.route(AUDIO + "error.mp3", "<html>Not here</html>", 404)
    dialog = open_episodes(player, web, item("Why?", "good.m4a"), item("Cut", "cut.mp3"), item("Empty", "empty.mp3"),
                           item("CON", "moved"), item("con", "error.mp3"), name="../A: Show",
                           Downloads={"Path": win_path(downloads), "OrganizeByFeed": 1})
    player.hear("Alt+D", "Download complete")
    player.hear("Alt+D", "All selected episodes already downloaded")
    dialog["IDC_PODCAST_EPISODES"].select(1)
    player.hear("Alt+D", "Download failed")
    player.hear("Alt+A", "1 complete, 3 failed")
    assert any("Downloading 4 episodes, 1 skipped" in text for text in speech.said)
    assert files_in(downloads) == {".._A_ Show/Why_.m4a": b"good", ".._A_ Show/_CON.mp3": b"good"}

    web.route(AUDIO + "*", "mended")
    player.hear("Alt+A", "3 downloads complete")
    player.hear("Alt+A", "No episodes to download")
    assert {name.split("/")[1] for name, content in files_in(downloads).items() if content == b"mended"} == {
        "Cut.mp3", "Empty.mp3", "_con (2).mp3"}


def test_three_download_at_once_a_later_request_hides_no_failure_and_exit_cleans_up(player, web, speech, downloads):
    released = [threading.Event() for _ in range(6)]

    def trickle(request):
        number = int(request.path[1])
        request.begin()
        while not released[number].wait(0.02):
            request.send("x" * 8192)
        request.send("end")

    web.route(AUDIO + "*", trickle)
    web.route(AUDIO + "0.mp3", lambda request: released[0].wait(30) and request.reply(status=500))
    episodes = open_episodes(player, web, *(item(f"E{n}", f"{n}.mp3") for n in range(6)),
                             Downloads={"Path": win_path(downloads)})["IDC_PODCAST_EPISODES"]

    def requested():
        return sorted(request.path[1] for request in web.requests_to(AUDIO + "*"))

    player.press("Shift+Down", "Shift+Down", "Shift+Down")
    player.hear("Alt+D", "Downloading 4 episodes")
    wait_for(requested, ["0", "1", "2"])
    player.hear("Alt+D", "Downloading 4 episodes")
    speech.assert_silent()
    assert requested() == ["0", "1", "2"]
    released[0].set()
    wait_for(requested, ["0", "1", "2", "3"])
    episodes.select(4)
    player.hear("Alt+D", "Downloading")
    for event in released[:5]:
        event.set()
    speech.wait("4 complete, 1 failed")
    assert requested() == ["0", "1", "2", "3", "4"]

    episodes.select(5)
    player.press("Alt+D")
    wait_until(lambda: len(files_in(downloads)) == 5, "the partial file")
    player.press("Escape")
    player.exit()
    assert sorted(files_in(downloads)) == ["E1.mp3", "E2.mp3", "E3.mp3", "E4.mp3"]


def test_downloading_needs_episodes_and_a_folder(player, web):
    web.route(FEED, feed(item("E", "e.mp3")))
    open_podcasts(player, [("The Show", FEED)])
    player.hear("Alt+D", "No episode selected")
    player.hear("Alt+A", "No episodes loaded")
    player.press("Alt+S", "Home", "Enter")
    player.hear("Alt+D", "Please set a downloads folder in Options")
