"""URLs as the sound layer decodes them: stations, remote files, HLS, and servers that misbehave."""
import functools
import re
import socket
import struct

import pytest
from pytest import approx

from stage import rare_formats as rare
from stage import win_path
from stage.registry import CURRENT_USER
from stage.sources import ALL, HTTP, ICY, ID3, ID3V2, Reading, misplacement, sweep
from stage.stations import live_playlist, serve_hls, shoutcast

STATION = ["-b:a", "128k", "-write_xing", 0, "-id3v2_version", 0]
ENCRYPTED = ["-hls_enc", 1, "-hls_enc_key", "sixteen letters!", "-hls_enc_iv", "0123456789abcdef"]


@pytest.fixture
def read(stage):
    return functools.partial(Reading, stage.wine)


def test_titles_come_with_the_frames_they_were_sent_with(read, media, web):
    content = media.tone("a.mp3", seconds=10, options=STATION).read_bytes()[100:]
    same = "Zoë - It's on".encode()
    titles = [same, same, same, None, b"Caf\xe9 \x96 \x80", None, None, b"Caf\xe9 \x96 \x80"]
    reading = read(web.route("http://radio.example/;",
                             shoutcast(content, titles, b"icy-name:Radio \xc9t\xe9\r\nicy-br:128\r\n")))
    assert reading.titles == [(approx(second, abs=0.05), f"StreamTitle='{text}';")
                              for second, text in [(1, "Zoë - It's on"), (5, "Café – €"), (8, "Café – €")]]
    assert reading.texts(ICY) == ["ICY 200 OK", "icy-name: Radio Été", "icy-br: 128"]
    assert (reading.length, reading.bitrate, reading.audio.duration) == (None, 128, approx(10, abs=0.1))
    assert web.requests[0].headers["User-Agent"] == "Test agent"


def test_an_ogg_station_goes_on_across_songs_and_names_them(read, media, web):
    songs = [media.tone("1.ogg", 440, 2, tags={"artist": "A", "title": "One"}),
             media.tone("2.opus", 550, 2, 48000, tags={"title": "Two"}),
             media.tone("3.opus", 660, 2, 48000, 1, {"title": "Three"})]

    def station(request):
        request.begin(headers={"Content-Length": 2 ** 31 - 1})
        request.send(b"".join(song.read_bytes() for song in songs))

    reading = read(web.route("/ogg", station), ALL, "seek:0")
    assert reading.titles == [(approx(second, abs=0.03), f"StreamTitle='{text}';")
                              for second, text in [(0, "A - One"), (2, "Two"), (4, "Three")]]
    assert [reading.audio[at:at + 2].pitch for at in (0, 2, 4)] == approx([440, 550, 660], abs=1)
    assert reading.length is None and reading.refused


@pytest.mark.parametrize("name", ["a.mp3", "a.m4a", "a.opus", "a.flac"])
@pytest.mark.parametrize("ranges", [True, False], ids=["ranges", "no ranges"])
def test_a_remote_file_reads_like_a_local_one(read, media, web, name, ranges):
    file = sweep(media, name, "-metadata", "title=Far", *["-aac_pns", 0] * (name == "a.m4a"))
    web.route("https://cdn.example/file", file if ranges else file.read_bytes())
    url = "http://podcast.example/an épisode"
    web.route("http://podcast.example/an%20%C3%A9pisode", lambda request: request.redirect("https://cdn.example/file"))
    local, remote = read(file), read(url, "download", "seek:300000", "read:4000", "seek:0", ALL)
    assert (remote.length, remote.pieces[1].duration) == (local.length, local.audio.duration)
    assert misplacement(remote.audio, local.audio, 300000)[0] == 0
    assert [event for event in remote.tag_events if event[1] != HTTP][0] == local.tag_events[0]


def test_a_seek_does_not_wait_for_the_download_and_tags_at_the_end_are_fetched(read, media, web):
    file = media.write("long.mp3", media.tone("a.mp3", [440, 660], 60, options=STATION).read_bytes()
                       + rare.id3v1("Back"))

    def trickle_from_the_start(request):
        first = int(request.headers["Range"][6:-1])
        if first > 500_000:
            return request.reply(file)
        size = file.stat().st_size
        request.begin(206, {"Content-Range": f"bytes {first}-{size - 1}/{size}"})
        for at in range(first, size, 2000):
            request.send(file.read_bytes()[at:at + 2000])
            request.stall(0.05)

    reading = read(web.route("/long.mp3", trickle_from_the_start), f"seek:{118 * 44100}", ALL)
    assert (reading.audio.pitch, reading.audio.duration) == (approx(660, abs=1), approx(2.03, abs=0.03))
    assert reading.tag(ID3) == rare.id3v1("Back") and reading.tag(ID3V2) is None
    assert any(1_800_000 < int(request.headers["Range"][6:-1]) < 1_900_000 for request in web.requests)


def test_a_server_that_only_promises_ranges_is_heard_to_the_end(read, media, web):
    content = media.tone("a.mp3", seconds=20, options=STATION).read_bytes()

    def slow_and_whole(request):
        request.begin(headers={"Content-Length": len(content), "Accept-Ranges": "bytes"})
        for at in range(0, len(content), 30000):
            request.send(content[at:at + 30000])
            request.stall(0.05)

    assert read(web.route("/a.mp3", slow_and_whole)).audio.duration == approx(20, abs=0.1)


def test_a_download_that_breaks_is_taken_up_again_and_one_that_stays_short_ends(read, media, web):
    content = sweep(media, "a.mp3").read_bytes()

    def breaking(request):
        first = int(request.headers["Range"][6:-1])
        request.begin(206, {"Content-Range": f"bytes {first}-{len(content) - 1}/{len(content)}"})
        request.send(content[first:first + 30000])

    assert read(web.route("/breaking", breaking), ALL, "download").audio.duration == 12

    def short(stalls, request):
        request.begin(headers={"Content-Length": len(content), "Accept-Ranges": "bytes"})
        request.send(content[:len(content) // 2])
        if stalls:
            request.stall()

    for stalls in (False, True):
        reading = read(web.route("/short", functools.partial(short, stalls)), timeout=3)
        assert reading.audio.duration == approx(6, abs=0.2) and reading.audio.peak < 0.5


@pytest.mark.parametrize("options", [[], ["-hls_segment_type", "fmp4"], ENCRYPTED], ids=["ts", "mp4", "encrypted"])
def test_hls_on_demand_has_a_length_and_seeks(read, media, web, options):
    url, _ = serve_hls(web, media.folder / "hls", sweep(media, "a.wav"), *options)
    web.route("https://hls.example/master", f"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=128000\n{url}\n")
    reading = read("https://hls.example/master", ALL, "seek:300000", "read:4000", "seek:50000", "read:4000", "seek:0",
                   "read:4000")
    whole, *pieces = reading.pieces
    assert (reading.length / 44100, whole.duration) == approx((12, 12), abs=0.06)
    for piece, target in zip(pieces, [300000, 50000, 0]):
        assert abs(misplacement(piece, whole, target)[0]) <= 1


def test_live_hls_follows_its_playlist(read, media, web):
    url, playlist = serve_hls(web, media.folder / "hls", media.tone(hertz=[440, 660], seconds=6))
    reading = read(web.route(url, live_playlist(playlist)), f"read:{7 * 44100}")
    assert reading.length is None and reading.audio[6.2:].pitch == approx(660, abs=1) and not reading.audio[0.1:].gaps()


def test_certificates_are_verified_for_playlists_and_segments(stage, media, web):
    # Wine accepts any certificate, so it can only show what was asked of it.
    url, _ = serve_hls(web, media.folder / "hls", media.tone(seconds=4))
    trace = Reading(stage.wine, url, env={"WINEDEBUG": "-all,+secur32"}).output
    verified, unverified = 0x20, 0x08  # SCH_CRED_AUTO_CRED_VALIDATION and its opposite
    flags = [int(found, 16) for found in re.findall(r"dwFlags = (\w+)", trace)]
    assert len(flags) >= len(web.requests) >= 3 and all(flag & (verified | unverified) == verified for flag in flags)


def test_no_server_can_make_it_open_a_file(read, media, web):
    secret = win_path(media.tone("secret.ts", seconds=2))
    as_url = "file:///" + secret.replace("\\", "/")
    for address in [f"file:{secret}", secret, f"crypto+file:{secret}", f"crypto:{secret}", as_url]:
        playlist = f"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n{address}\n#EXT-X-ENDLIST\n"
        assert read(web.route("/list.m3u8", playlist)).error in (2, 41), address
        assert read(web.route("/away", lambda request: request.redirect(address))).error == 2, address


def test_each_failure_has_its_code(read, media, web):
    def silent_after(head, request):
        request.send(head)
        request.stall()

    def endless_text(request):
        request.begin()
        while True:
            request.send("<p>Nothing to hear</p>" * 1000)

    with socket.socket() as unused:
        unused.bind(("127.0.0.1", 0))
        assert read(f"http://127.0.0.1:{unused.getsockname()[1]}/").error == 2
    for answer, code in [(lambda request: request.reply(status=404), 2), (lambda request: None, 2),
                         (lambda request: request.redirect(request.url), 2), ("<html>Off air</html>", 41), (b"", 41),
                         (endless_text, 41)]:
        assert read(web.route("/failing", answer)).error == code, answer
    for head in ["", "HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\nContent-Length: 99999\r\n\r\nID3"]:
        assert read(web.route("/silent", functools.partial(silent_after, head)), timeout=0.7).error == 40, head


def test_the_proxy_in_the_settings_of_windows_is_used(stage, media, web):
    key, use_proxy, binary = r"Software\Microsoft\Windows\CurrentVersion\Internet Settings\Connections", 3, 3
    proxies = f"http=nowhere:1;https=127.0.0.1:{web.port}".encode()
    settings = struct.pack("<4I", 0x46, 0, use_proxy, len(proxies)) + proxies + bytes(8)
    url = web.route("https://radio.example/a.mp3", media.tone("a.mp3", seconds=1))
    advapi = stage.desktop.hands.advapi32
    advapi.RegSetKeyValueW(CURRENT_USER, key, "DefaultConnectionSettings", binary, settings, len(settings))
    try:
        assert Reading(stage.wine, url, env={"http_proxy": "", "https_proxy": ""}).length == 44100
    finally:
        stage.desktop.registry.delete(key)
