"""The YouTube dialog: searching, paging, links and downloads, by keys, with a stand-in for yt-dlp."""
import json
import os
import signal
import subprocess
import sys

from stage import wait_for, wait_until
from stage.ytdlp import WATCH, Video

API = "https://www.googleapis.com/youtube/v3/search"
KEY = "AIzaSecret-Key_42"
NOTHING = "No results or search failed"


def numbered(count, first=0):
    return [Video(f"id{number}", f"Video {number}") for number in range(first, first + count)]


def open_youtube(player, **options):
    dialog = player.start(**options).open("Ctrl+Y", "YouTube")
    return dialog, dialog["IDC_YOUTUBE_RESULTS"], dialog["IDC_YOUTUBE_LOAD_MORE"]


def submit(player, text, *expected):
    player.press("Alt+S")
    player.type(text)
    return player.hear("Enter", *expected)


def test_layout(player, ytdlp, look):
    ytdlp.videos = numbered(50)
    dialog, results, _ = open_youtube(player)
    player.type("jazz")
    player.press("Enter")
    wait_for(lambda: results.count, 50)
    look.check(dialog, "youtube")


def test_without_ytdlp_it_says_so(player):
    player.start().press("Ctrl+Y")
    assert player.dismiss("YouTube").startswith("yt-dlp is not configured.")
    assert not player.dialogs


def test_the_dialog_keeps_its_keys_and_leaves_the_main_window_its_own(player, ytdlp, speech):
    dialog, *_ = open_youtube(player)
    player.press("Enter", "H", "Tab", "H", "Enter", "Alt+D")
    speech.assert_silent()
    assert dialog["IDC_YOUTUBE_QUERY"].text == "h" and not ytdlp.runs

    player.window.activate()
    assert player.hear("H") == "Shuffle on"
    player.press("Ctrl+Y")
    assert player.dialogs == [dialog]
    player.press("Escape")
    dialog.wait_closed()
    assert player.hear("H") == "Shuffle off"


def test_results_do_not_wait_for_a_console_host_that_outlives_ytdlp(player, ytdlp, speech):
    """Under Wine, yt-dlp's console host inherits its output, and now and then lives on after it."""
    ytdlp.videos = numbered(2)
    release = ytdlp.hold("lingering")
    open_youtube(player)
    player.type("lingering")
    player.press("Enter")
    ytdlp.wait_for_run("lingering")
    hosts = wait_until(lambda: player.stage.wine.host_processes("conhost.exe"), "yt-dlp's console host")
    for host in hosts:
        os.kill(host, signal.SIGSTOP)
    try:
        release()
        speech.wait("Searching, 2 results", timeout=5)
    finally:
        for host in hosts:
            os.kill(host, signal.SIGCONT)


def test_searches_and_links(player, ytdlp, speech):
    ytdlp.videos = [Video("a", 'Été "à" Paris 🎵'), Video("b", "Bare", None, None)]
    ytdlp.playlists = {"PL1": numbered(60)}
    _, results, more = open_youtube(player)

    release = ytdlp.hold("ytsearch")
    player.type('a & "b" --exec é\\')
    player.press("Enter", wait=False)
    ytdlp.wait_for_run("ytsearch")
    speech.assert_silent()
    release()
    assert speech.wait() == "Searching, 2 results"
    assert ytdlp.runs == [["--flat-playlist", "--dump-json", "ytsearch50:a  b --exec é\\"]]
    assert results.rows == ['Été "à" Paris 🎵 - A channel [3:05]', "Bare"] and not more.enabled

    submit(player, WATCH + "a&list=PL1", "Playlist loaded")
    assert results.count == 60 and not more.enabled
    assert submit(player, "youtube.com/playlist?list=gone") == NOTHING
    assert results.count == 0
    submit(player, "youtube.com/@someone", "2 results")
    assert ytdlp.runs[-1][-1] == "ytsearch50:youtube.com/@someone"

    ytdlp.runs.clear()
    assert submit(player, "youtu.be/..\\..\\x") == "Failed to play this video"
    assert results.count == 0 and not ytdlp.runs
    ytdlp.videos = []
    submit(player, "nothing", NOTHING)


def test_further_pages(player, ytdlp, speech):
    ytdlp.videos = numbered(120)
    dialog, results, more = open_youtube(player)
    submit(player, "jazz", "50 results")

    release = ytdlp.hold("ytsearch100")
    player.press("Tab", "Down")
    assert player.hear("End") == "Loading more"
    player.press("Up", "Down", "Alt+L")
    speech.assert_silent()
    release()
    speech.wait("50 more loaded")
    assert (results.count, results.selection, len(ytdlp.runs)) == (100, 49, 2)

    more.set_focus()
    player.hear("Space", "20 more loaded")
    assert results.rows == [f"Video {number} - A channel [3:05]" for number in range(120)]
    player.hear("Enter", "0 more loaded")
    assert ytdlp.runs[-1][-1] == "ytsearch200:jazz"
    assert not more.enabled and dialog.focus == dialog["IDC_YOUTUBE_DOWNLOAD"]


def test_a_late_page_is_dropped(player, ytdlp, speech, desktop):
    ytdlp.videos = numbered(100)
    _, results, _ = open_youtube(player)
    releases = []
    for query in ("closed", "replaced"):
        releases.append(ytdlp.hold(f"ytsearch100:{query}"))
        submit(player, query, "50 results")
        player.press("Tab", "Down")
        assert player.hear("End") == "Loading more"
        ytdlp.wait_for_run(f"ytsearch100:{query}")
        if query == "closed":
            player.press("Escape")
            results = player.open("Ctrl+Y", "YouTube")["IDC_YOUTUBE_RESULTS"]
            assert results.count == 0

    submit(player, "new", "50 results")
    for release in releases:
        release()
    wait_until(lambda: "yt-dlp.exe" not in desktop.processes.values())
    speech.assert_silent()
    assert results.count == 50
    player.hear("Alt+L", "50 more loaded")


def api_answer(videos, **more):
    return json.dumps({"kind": "youtube#searchListResponse", **more, "pageInfo": {"resultsPerPage": 25}, "items": [
        {"kind": "youtube#searchResult", "id": {"kind": "youtube#video", "videoId": video.id},
         "snippet": {"title": video.title, "thumbnails": {"default": {"width": 120}}, "channelTitle": video.channel}}
        for video in videos]}, indent=2, ensure_ascii=False)


def test_the_data_api_and_the_way_round_it(player, ytdlp, web):
    pages = {None: api_answer([Video("a", "Été"), *numbered(24)], nextPageToken="CBkQAA"),
             "CBkQAA": api_answer(numbered(3, 24), nextPageToken="CDIQAA")}
    web.route(API, lambda request: request.reply(pages[request.query.get("pageToken")]))
    ytdlp.videos = numbered(2)
    _, results, more = open_youtube(player, ini={"YouTube": {"ApiKey": KEY}})

    submit(player, "été & co", "25 results")
    assert web.requests_to(API)[0].url == (
        f"{API}?part=snippet&type=video&maxResults=25&q=%C3%A9t%C3%A9%20%26%20co&key={KEY}")
    assert results.rows[0] == "Été - A channel"
    player.hear("Alt+L", "3 more loaded")

    web.route(API, {"error": {"code": 403, "errors": [{"reason": "quotaExceeded"}]}}, status=403)
    player.hear("Alt+L", "0 more loaded")
    assert results.count == 28 and not more.enabled and not ytdlp.runs
    submit(player, "jazz", "2 results")

    player.exit()
    assert "[YT] API search succeeded" in player.output
    assert KEY not in player.output + player.log + player.ini_path.read_text(errors="replace")


def test_downloads(player, ytdlp, media, stage):
    one, two = media.write("one.m4a", "the first"), media.write("two.m4a", "the second")
    ytdlp.videos = [Video("a", "AC/DC: live?", audio=one), Video("b", "ac/dc: LIVE", audio=two),
                    Video("c", "nul", audio=one), Video("d", "Gone"), Video("../e", "Bad id", audio=one)]
    folder = stage.wine.user_folder / "Downloads/Lirabel/YouTube"
    _, results, _ = open_youtube(player)
    submit(player, "x", "5 results")

    for row, outcome in [(0, "Downloaded: AC DC  live.m4a"), (1, "Downloaded: ac dc  LIVE (2).m4a"),
                         (0, "Downloaded: AC DC  live.m4a"), (1, "Downloaded: ac dc  LIVE (2).m4a"),
                         (2, "Downloaded: _nul.m4a"), (3, "Download failed"), (4, "Download failed")]:
        results.select(row)
        assert player.hear("Alt+D") == f"Downloading, {outcome}"
    assert {path.name: path.read_text() for path in folder.iterdir()} == {
        "AC DC  live.m4a": "the first", "ac dc  LIVE (2).m4a": "the second", "_nul.m4a": "the first"}
    assert not ytdlp.runs_with("../e")


def test_a_name_is_held_for_a_video_only_while_its_file_is_there(player, ytdlp, media, stage):
    song, tune = media.write("song.m4a", "the song"), media.write("tune.m4a", "the tune")
    ytdlp.videos = [Video("a", "Song"), Video("b", "Tune", audio=tune), Video("c", "Tune")]
    folder = stage.wine.user_folder / "Downloads/Lirabel/YouTube"
    _, results, _ = open_youtube(player)
    submit(player, "x", "3 results")

    def download(row, outcome):
        results.select(row)
        assert player.hear("Alt+D") == f"Downloading, {outcome}"

    # A download that failed leaves the name to the user's own file.
    download(0, "Download failed")
    (folder / "Song.m4a").write_text("the user's")
    ytdlp.videos[0] = ytdlp.videos[0]._replace(audio=song)
    download(0, "Downloaded: Song (2).m4a")
    # Once the user has taken a saved file away, its name no longer tells which video a file there holds.
    download(1, "Downloaded: Tune.m4a")
    (folder / "Tune.m4a").unlink()
    download(2, "Download failed")
    (folder / "Tune.m4a").write_text("the user's")
    download(1, "Downloaded: Tune (2).m4a")
    assert {path.name: path.read_text() for path in folder.iterdir()} == {
        "Song.m4a": "the user's", "Song (2).m4a": "the song", "Tune.m4a": "the user's", "Tune (2).m4a": "the tune"}

def test_a_file_put_in_place_of_a_download_is_not_taken_for_it(player, ytdlp, media, stage):
    ytdlp.videos = [Video("b", "Tune", audio=media.write("tune.m4a", "the tune"))]
    folder = stage.wine.user_folder / "Downloads/Lirabel/YouTube"
    _, results, _ = open_youtube(player)
    submit(player, "x", "1 results")
    results.select(0)

    def replace(name, content, written):
        (folder / name).write_text(content)
        os.utime(folder / name, ns=(written, written))

    # The user's own file of the same size, then one of another size written at the same moment as the download.
    assert player.hear("Alt+D") == "Downloading, Downloaded: Tune.m4a"
    downloaded = (folder / "Tune.m4a").stat().st_mtime_ns
    replace("Tune.m4a", "the TUNE", downloaded + 10**9)
    assert player.hear("Alt+D") == "Downloading, Downloaded: Tune (2).m4a"
    replace("Tune (2).m4a", "the user's tune", (folder / "Tune (2).m4a").stat().st_mtime_ns)
    assert player.hear("Alt+D") == "Downloading, Downloaded: Tune (3).m4a"
    assert player.hear("Alt+D") == "Downloading, Downloaded: Tune (3).m4a"
    assert {path.name: path.read_text() for path in folder.iterdir()} == {
        "Tune.m4a": "the TUNE", "Tune (2).m4a": "the user's tune", "Tune (3).m4a": "the tune"}


# Parses a command line as the real yt-dlp does, and names the file with the variables expanded as on Windows.
REAL_YTDLP = """
import json, ntpath, os, sys, yt_dlp
os.path.expandvars = ntpath.expandvars
for arguments in json.load(sys.stdin):
    parsed = yt_dlp.parse_options(["--ignore-config", *arguments])
    program = yt_dlp.YoutubeDL({**parsed.ydl_opts, "postprocessors": []})
    (url,) = parsed.urls
    extractor = next(each.IE_NAME for each in yt_dlp.extractor.gen_extractor_classes() if each.suitable(url))
    name = "-o" in arguments and program.prepare_filename({"id": "id", "title": "title", "ext": "m4a"})
    print(json.dumps([extractor, name and name.rpartition("\\\\")[2]]))
"""


def test_the_real_ytdlp_accepts_our_command_lines(player, ytdlp, media):
    title = "100% %(title)s $PATH %PATH% ${PATH} $$$ it's"
    tone = media.tone("tone.m4a")
    ytdlp.videos = [Video("dQw4w9WgXcQ", title, audio=tone)]
    ytdlp.playlists = {"PLBCF2DAC6FFB574DE": ytdlp.videos}
    (player.folder / "lib/libmpv-2.dll").unlink()
    open_youtube(player)
    submit(player, "rock & roll\\", "1 results")
    submit(player, "youtube.com/playlist?list=PLBCF2DAC6FFB574DE", "Playlist loaded")
    player.press("Tab", "Home")
    player.hear("Enter", "Playing")
    (player.local_folder / "YouTubeCache/yt-dQw4w9WgXcQ.v2").unlink()
    player.hear("Enter", "Playing from cache")
    ytdlp.wait_for_run(".refresh.")
    player.hear("Alt+D", f"Downloaded: {title}.m4a")

    answers = subprocess.run([sys.executable, "-c", REAL_YTDLP], input=json.dumps(ytdlp.runs), text=True,
                             stdout=subprocess.PIPE, check=True).stdout
    assert [json.loads(line) for line in answers.splitlines()] == [
        ["youtube:search", False], ["youtube:tab", False], ["youtube", "yt-dQw4w9WgXcQ.m4a"],
        ["youtube", "yt-dQw4w9WgXcQ.refresh.m4a"], ["youtube", f"{title}.m4a"]]
