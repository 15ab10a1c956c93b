"""Internet radio: searching the three services, following playlists to a stream, and the favourites."""
from stage import wait_for

DIRECTORY = "https://all.api.radio-browser.info/json"
TUNEIN = "http://opml.radiotime.com"
IHEART = "https://api.iheart.com/api"


def directory_hit(name, url, **fields):
    return {"changeuuid": "c1", "serveruuid": None, "name": name, "url": url, "url_resolved": "", "tags": "jazz,{live}",
            "country": "", "countrycode": "", "codec": "MP3", "bitrate": 0, "geo_lat": None, **fields}


def tunein_answer(*names):
    outlines = "".join(f'<outline type="audio" text="{name}" URL="{TUNEIN}/{name}/Tune.ashx?id=s1" bitrate="64"'
                       f' subtext="Paris" item="station"/>' for name in names)
    return f'<?xml version="1.0"?><opml version="1"><head><status>200</status></head><body>{outlines}</body></opml>'


def open_search(player, source=0):
    dialog = player.open("Ctrl+R", "Internet Radio")
    # The directory alone asks for a country, beside the source and before the search term.
    player.press("Shift+Tab", "Right", "Tab", *["Down"] * source, *["Tab"] * (2 if source == 0 else 1))
    return dialog


def search(player, dialog, term, outcome):
    dialog["IDC_RADIO_TERM"].set_focus()
    player.type(term)
    player.hear("Enter", outcome)
    return dialog["IDC_RADIO_RESULTS"].rows


def copied_url(player, desktop):
    player.hear("Ctrl+C", "URL copied")
    return desktop.clipboard.text


def favorites(player):
    return player.sql("SELECT name, url FROM radio_favorites ORDER BY sort_order, name")


def import_file(player, path, outcome):
    player.open("Alt+I", "Open").choose(path)
    player.speech.wait(outcome)


def test_a_directory_station_is_found_played_and_kept(player, media, web, sound, speech):
    stream = web.route("http://jazz.example:8000/live.mp3", media.tone("jazz.mp3", 660))
    playlist = web.route("https://jazz.example/listen.pls", lambda request: request.redirect("http://cdn.example:81/a/b"))
    web.route("http://cdn.example:81/a/b", lambda request: request.redirect("../é c?x=%2F", 308))
    web.route("http://cdn.example:81/%C3%A9%20c", f"[playlist]\nFile1={stream}\n")
    web.route(f"{DIRECTORY}/countries", [{"name": "France", "stationcount": 9}, {"name": "Côte d'Ivoire"}])

    hits = [directory_hit('Café "Jazz" 🎷', playlist, country="France", bitrate=128), directory_hit("B", stream)]
    web.route(f"{DIRECTORY}/stations/search", hits)
    dialog = open_search(player.start())
    wait_for(lambda: dialog["IDC_RADIO_COUNTRY"].rows, ["(Any)", "France", "Côte d'Ivoire"])
    player.hear("Enter", "Enter a search term")
    player.hear("Alt+F", "Select a station first")

    # The wait and its outcome are one utterance.
    assert search(player, dialog, "Jazz & é", "Searching, Found 2 stations") == ['Café "Jazz" 🎷 (France) [128k]', "B"]
    assert web.requests[-1].url.endswith("search?limit=100&hidebroken=true&name=Jazz+%26+%C3%A9")
    player.press("Enter")
    sound.wait_for_tone(660)
    assert web.requests_to("http://cdn.example:81/*")[-1].url.endswith("?x=%2F")
    player.hear("Alt+F", "Added to favorites")
    assert favorites(player) == [('Café "Jazz" 🎷', stream)]
    assert dialog["IDC_RADIO_FAVORITES"].count == 1 and not dialog["IDC_RADIO_FAVORITES"].visible

    player.press("Alt+U", "Down", "Down")
    dialog["IDC_RADIO_TERM"].text = ""
    search(player, dialog, "", "Found 2 stations")
    assert web.requests[-1].url.endswith("hidebroken=true&country=C%C3%B4te+d%27Ivoire&order=clickcount&reverse=true")

    dialog["IDC_RADIO_SOURCE"].select("TuneIn")
    assert not dialog["IDC_RADIO_COUNTRY"].visible
    search(player, dialog, "", "Enter a search term")
    player.press("Escape")
    assert player.open("Ctrl+R")["IDC_RADIO_COUNTRY"].count == 3
    assert len(web.requests_to(f"{DIRECTORY}/countries")) == 1


def test_a_tunein_station_offers_its_streams_in_a_menu(player, media, web, sound, speech):
    stream = web.route("http://fip.example/high.mp3", media.tone("high.mp3", 550))
    web.route(f"{TUNEIN}/Search.ashx", tunein_answer("FIP"))
    web.route(f"{TUNEIN}/FIP/Tune.ashx", web.route(
        "http://fip.example/all.m3u", f"http://fip.example/low\n#EXTINF:-1,R&B\n{stream}\n{stream}\nhttp://fip.example/b.pls\n"))
    dialog = open_search(player.start(), source=1)
    assert search(player, dialog, "fip", "Found 1 stations") == ["FIP (Paris) [64k]"]
    assert web.requests[-1].query == {"query": "fip"}

    player.press("Enter")
    assert [item.text for item in player.popup_menu()] == ["Stream 1", "R&&B"]
    player.press("Escape")
    speech.assert_silent()
    player.press("Ctrl+C")
    player.popup_menu()
    player.hear("Escape", "Could not get stream URL")
    player.press("Enter")
    player.popup_menu()
    player.press("Down", "Down", "Enter")
    sound.wait_for_tone(550)


def test_an_iheart_station_is_found_by_either_request(player, media, web, sound):
    stream = web.route("https://stream.example/zc1469", media.tone("z.mp3", 770))
    hit = {"id": 1469, "name": "Z100", "callLetters": "WHTZ-FM", "markets": [{"name": "NEWYORK", "city": "New York"}]}
    web.route(f"{IHEART}/v2/content/liveStations", {"total": 0, "hits": []})
    web.route(f"{IHEART}/v3/search/all", {"results": {"artists": [], "stations": [hit]}})
    web.route(f"{IHEART}/v2/content/liveStations/1469", {"hits": [{**hit, "streams": {
        "pls_stream": web.route("https://stream.example/z.pls", f"[playlist]\nFile1={stream}"), "hls_stream": None}}]})
    dialog = open_search(player.start(), source=2)
    assert search(player, dialog, "z100", "No stations found") == []

    web.route(f"{IHEART}/v2/content/liveStations", {"error": "gone"}, status=410)
    assert search(player, dialog, "z100", "Found 1 stations") == ["WHTZ-FM - Z100 (New York)"]
    assert web.requests[-1].query == {"keywords": "z100", "startIndex": "0", "maxRows": "20"}
    assert "application/json" in ",".join(web.requests[-1].headers.get_all("Accept"))
    player.press("Enter")
    sound.wait_for_tone(770)


def endless(piece):
    def answer(request):
        request.begin()
        while True:
            request.send(piece)
            request.stall(0.005)
    return answer


def test_playlists_are_followed_only_as_far_as_is_sound(player, web, desktop):
    for level in range(1, 4):
        web.route(f"http://a.example/{level}.m3u", f"http://a.example/{level + 1}.m3u")
    hls = web.route("http://a.example/live.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXTINF:6,\nhttp://a.example/1.aac")
    sound = web.route("http://a.example/sound.m3u", endless(b"\xff\xfb\x90\0"))
    text = web.route("http://a.example/text.m3u", endless("#" * 4000))
    share = web.route("http://a.example/share.pls", "[playlist]\nFile1=\\\\thief\\share\\a.mp3")
    streams = {"http://a.example/1.m3u": "http://a.example/4.m3u", hls: hls, sound: sound, text: text}
    web.route(f"{DIRECTORY}/stations/search", [directory_hit("A", url) for url in [*streams, share]])
    dialog = open_search(player.start())
    search(player, dialog, "a", "Found 5 stations")
    for stream in streams.values():
        assert copied_url(player, desktop) == stream
        player.press("Down")
    player.hear("Enter", "Could not get stream URL")

    web.route(f"{TUNEIN}/Search.ashx", tunein_answer("HLS", "Gone"))
    web.route(f"{TUNEIN}/HLS/Tune.ashx", hls)
    dialog["IDC_RADIO_SOURCE"].select("TuneIn")
    search(player, dialog, "a", "Found 2 stations")
    assert copied_url(player, desktop) == hls
    player.press("Down")
    player.hear("Alt+F", "Could not get stream URL")


def test_a_long_playlist_is_read_as_far_as_its_first_64_kib(player, media, web, sound, desktop):
    stream = web.route("http://long.example/two.mp3", media.tone("two.mp3", 880))
    start = f"#EXTINF:-1,One\nhttp://long.example/one.mp3\n#EXTINF:-1,Two\n{stream}\n"
    # The address of the late stream is cut 10 bytes in: what is left of it is no stream.
    notes = "#" + "x" * (64 * 1024 - len(start) - len("#EXTINF:-1,Late\n") - 10 - 2) + "\n"
    web.route(f"{DIRECTORY}/stations/search", [directory_hit("Long", web.route(
        "http://long.example/one.pls", f"[playlist]\nFile1={stream}\n{notes}"))])
    web.route(f"{TUNEIN}/Search.ashx", tunein_answer("Long"))
    web.route(f"{TUNEIN}/Long/Tune.ashx", f"{start}{notes}#EXTINF:-1,Late\nhttp://long.example/late.mp3\n")
    dialog = open_search(player.start())
    search(player, dialog, "long", "Found 1 stations")
    assert copied_url(player, desktop) == stream

    dialog["IDC_RADIO_SOURCE"].select("TuneIn")
    search(player, dialog, "long", "Found 1 stations")
    player.press("Enter")
    assert [item.text for item in player.popup_menu()] == ["One", "Two"]
    player.press("Down", "Down", "Enter")
    sound.wait_for_tone(880)


def test_bad_answers_find_no_stations(player, web):
    url = f"{DIRECTORY}/stations/search"

    def cut(request):
        request.begin(headers={"Content-Length": 5000})
        request.send('[{"name":"A","url":"http://a.example/"')

    dialog = open_search(player.start())
    search(player, dialog, "dead server", "No stations found")
    for answer in ("", "<html><style>a{b:c}</style>", b'[{"\xff\xfe\xc3', cut, "{" * 5_000_000, lambda request: request.redirect(url)):
        web.route(url, answer)
        assert search(player, dialog, "a", "No stations found") == []

    web.route(url, b'[{"name":"Caf\xe9","url":"http://a.example/"}]', status=404)
    assert search(player, dialog, "a", "Found 1 stations") == ["Caf\ufffd"]
    web.untrusted.add("all.api.radio-browser.info")
    assert search(player, dialog, "a", "No stations found") == []

    web.route(f"{TUNEIN}/Search.ashx", lambda request: None)
    dialog["IDC_RADIO_SOURCE"].select("TuneIn")
    search(player, dialog, "hangs up", "No stations found")


def test_a_server_that_keeps_hanging_up_ends_the_search(player, web, speech):
    """Behind a proxy, WinINet connects again for ever; this takes the half minute that a request may last."""
    web.route(f"{DIRECTORY}/stations/search", lambda request: request.stall(1))
    open_search(player.start())["IDC_RADIO_TERM"].set_focus()
    player.type("a")
    player.press("Enter", wait=False)
    speech.wait("No stations found", timeout=90)


def test_favorites_are_imported_reordered_edited_and_exported(player, media, web, sound, speech, desktop):
    stream = web.route("http://b.example/live", media.tone("b.mp3", 880))
    dialog = player.start().open("Ctrl+R")
    rows = dialog["IDC_RADIO_FAVORITES"]
    player.hear("Alt+E", "No favorites to export")
    import_file(player, media.write("files.m3u", "song.mp3\n"), "No stations found to import")
    import_file(player, media.write("old.m3u", b"#EXTINF:-1,Caf\xe9, Bar\r\nhttp://c.example/\r\n"), "Imported 1 stations")
    import_file(player, media.write("list.PLS", f"[playlist]\nFile1=ftp://x/\nFile2={stream}\nTitle2=Blues\n"
                                                "File3=http://z.example/\nFile5=http://late.example/\n"), "Imported 2 stations")
    assert rows.rows == ["Blues", "Café, Bar", "http://z.example/"]

    rows.set_focus()
    player.press("Home", "Enter")
    sound.wait_for_tone(880)
    assert copied_url(player, desktop) == stream
    player.press("Ctrl+Up")
    speech.assert_silent()
    player.hear("Ctrl+Down", "Blues moved below Café, Bar")
    player.press("End")

    for name, outcome in (("  ", None), (" Zouk ", "Station updated")):
        form = player.open("F2", "Edit Station")
        player.type(name)
        player.press("Enter")
        form.wait_closed()
        speech.wait(outcome) if outcome else speech.assert_silent()
    player.press("Ctrl+Up")
    player.hear("Ctrl+Up", "Zouk moved to top")
    stations = [("Zouk", "http://z.example/"), ("Café, Bar", "http://c.example/"), ("Blues", stream)]
    assert favorites(player) == stations

    exported = media.write("out.m3u", "older")
    with desktop.holding([exported]):
        player.open("Alt+E", "Save As").choose(exported)
        player.dismiss(lambda title: player.dialogs[0]["IDYES"], button="IDYES")
        speech.wait("Failed to write file")
    assert exported.read_text() == "older"
    exported.unlink()
    player.open("Alt+E", "Save As").choose(exported.with_suffix(""))
    speech.wait("Exported 3 stations")

    rows.set_focus()
    player.press("End")
    for selection in (1, 0, -1):
        player.hear("Delete", "Station removed")
        assert rows.selection == selection
    import_file(player, exported, "Imported 3 stations")
    assert sorted(favorites(player)) == sorted(stations)


def test_an_import_counts_each_station_that_was_stored(player, media):
    player.start().exit()
    player.sql("CREATE TRIGGER refuse BEFORE INSERT ON radio_favorites WHEN NEW.url = 'http://b.example/'"
               " BEGIN SELECT RAISE(ABORT, 'refused'); END")
    dialog = player.start().open("Ctrl+R")
    stations = media.write("three.m3u", "http://a.example/\nhttp://b.example/\nhttp://c.example/\n")
    import_file(player, stations, "Imported 2 stations")
    assert dialog["IDC_RADIO_FAVORITES"].rows == ["http://a.example/", "http://c.example/"]
    assert favorites(player) == [("http://a.example/", "http://a.example/"), ("http://c.example/", "http://c.example/")]


def test_the_playing_stream_becomes_a_favorite(player, media, web, sound):
    stream = web.route("http://a.example/live", media.tone("a.mp3", 660))
    player.start().hear("Ctrl+D", "No stream playing")
    player.restart(media.write("two.m3u", f"{media.tone().name}\n{stream}\n")).hear("Ctrl+D", "Not a stream")
    player.command("IDM_NEXT")

    form = player.open("Ctrl+D", "Add Radio Station")
    assert form["IDC_STATION_URL"].text == stream
    player.press("Enter")
    assert player.dismiss("Add Station") == "Please enter a station name."
    player.type("Mine")
    form["IDC_STATION_URL"].text = ""
    player.press("Enter")
    assert player.dismiss("Add Station") == "Please enter a stream URL."
    player.type(stream.upper())
    player.hear("Enter", "Station added")
    player.hear("Ctrl+D", "Stream already in favorites")

    dialog = player.open("Ctrl+R")
    player.open("Alt+A", "Add Radio Station")
    player.type("Again")
    player.hear("Enter", "Station added")
    assert dialog["IDC_RADIO_FAVORITES"].rows == ["Again", "Mine"]
    assert favorites(player)[0] == ("Again", stream)


def test_layout(player, look):
    dialog = player.start().open("Ctrl+R")
    dialog["IDC_RADIO_ADD"].click()
    look.check(player.dialog(), "station")
    look.check(dialog, "radio")


def test_the_favorites_buttons_stand_at_the_right_of_their_page_at_every_size(player):
    dialog = player.start().open("Ctrl+R")
    for size in [None, (1, 1), (1200, 900)]:
        if size:
            dialog.resize(*size)
        first, middle, last = (dialog[name].rect for name in ("IDC_RADIO_ADD", "IDC_RADIO_IMPORT", "IDC_RADIO_EXPORT"))
        assert last.right == dialog["IDC_RADIO_FAVORITES"].rect.right, size
        assert middle.left - first.right == last.left - middle.right > 0, size
