"""Playing a YouTube video: the stream, the switch to the cache, and the cache's upkeep."""
import re

import pytest

from stage import wait_for, wait_until
from stage.ytdlp import WATCH, Video

STREAM, CACHED, OTHER = 440, 880, 660
STREAMING = "Streaming, effects will activate shortly"
DOWNLOAD = "--embed-chapters"


@pytest.fixture
def song(ytdlp, media):
    """The stream and the download differ in pitch, so that one can hear which plays."""
    ytdlp.videos = [Video("song", "A song", stream=media.video("stream.mkv", STREAM, 120),
                          audio=media.tone("song.m4a", CACHED, 120))]
    return ytdlp.videos[0]


@pytest.fixture
def cache(player):
    folder = player.local_folder / "YouTubeCache"
    folder.mkdir(parents=True)
    return folder


def names(folder):
    return sorted(path.name for path in folder.iterdir())


def play(player, video_id, *expected):
    """Pastes the link, and closes the dialog again."""
    dialog = player.open("Ctrl+Y", "YouTube")
    dialog["IDC_YOUTUBE_QUERY"].text = WATCH + video_id
    player.hear("Enter", *expected)
    player.press("Escape")


def elapsed(player):
    """-1 while the length is not known yet."""
    found = re.search(r"(\d+):(\d\d)", player.status[0])
    return int(found[1]) * 60 + int(found[2]) if found else -1


def wait_for_downloads(player):
    wait_until(lambda: "yt-dlp.exe" not in player.stage.desktop.processes.values(), "yt-dlp to end")


def test_a_result_streams_then_goes_on_from_the_cache(player, ytdlp, song, cache, speech, sound):
    release = ytdlp.hold(DOWNLOAD)
    size = player.start().window.rect.size
    player.open("Ctrl+Y", "YouTube")
    player.type("song")
    player.hear("Enter", "1 results")
    player.press("Tab", "Down")
    # Asked for twice, it is still fetched once.
    player.hear("Enter", STREAMING)
    player.hear("Enter", STREAMING)
    sound.wait_for_tone(STREAM)
    assert player.window.rect.size == size and not player.window.find("static")

    player.press("Escape", *["Right"] * 8)
    reached = wait_for(lambda: elapsed(player), lambda seconds: seconds >= 30)
    release()
    speech.wait("Effects activated")
    sound.wait_for_tone(CACHED)
    assert reached <= elapsed(player) < reached + 30
    assert names(cache) == ["yt-song.m4a", "yt-song.v2"] and len(ytdlp.runs_with(DOWNLOAD)) == 1

    ytdlp.runs.clear()
    player.restart(ini={"Playback": {"Pitch": 12}})
    play(player, "song", "Playing from cache")
    sound.wait_for_tone(CACHED * 2)
    assert not ytdlp.runs


def test_a_paused_stream_stays_paused(player, ytdlp, song, speech, sound):
    release = ytdlp.hold(DOWNLOAD)
    play(player.start(), "song", STREAMING)
    sound.wait_for_tone(STREAM)
    player.press("Space")
    release()
    speech.wait("Effects activated")
    wait_for(lambda: player.status, lambda parts: any("Paused" in part for part in parts))
    player.press("Space")
    sound.wait_for_tone(CACHED)


@pytest.mark.parametrize("leave", ["stop", "file", "another"])
def test_no_switch_once_the_stream_has_been_left(leave, player, ytdlp, song, cache, media, speech, sound):
    ytdlp.videos.append(Video("next", "No download", stream=media.tone("next.mka", OTHER)))
    release = ytdlp.hold("yt-song.")
    play(player.start(), "song", STREAMING)
    sound.wait_for_tone(STREAM)
    if leave == "stop":
        player.press("V")
    elif leave == "file":
        player.start_another(media.tone("other.wav", OTHER)).wait_exit()
    else:
        play(player, "next", STREAMING)

    def listen():
        sound.wait_for_silence() if leave == "stop" else sound.wait_for_tone(OTHER)

    listen()
    speech.skip()
    release()
    wait_until((cache / "yt-song.v2").exists)
    speech.assert_silent()
    listen()


def test_when_the_stream_fails_the_download_plays(player, ytdlp, song, speech, sound):
    ytdlp.videos = [song._replace(stream=None)]
    release = ytdlp.hold(DOWNLOAD)
    play(player.start(), "song", STREAMING)
    speech.wait("Downloading audio")
    release()
    assert speech.wait() == "Playing"
    sound.wait_for_tone(CACHED)

    # Whichever of the two fails first.
    for last, before in ((DOWNLOAD, "Downloading audio"), ("-J", None)):
        ytdlp.runs.clear()
        release = ytdlp.hold(last)
        play(player, "gone", STREAMING)
        ytdlp.wait_for_run(DOWNLOAD)
        speech.wait(before) if before else speech.assert_silent()
        release()
        speech.wait("Failed to play this video")
        assert player.title == "Lirabel"


def test_without_the_video_library_it_downloads_first(player, ytdlp, song, speech, sound):
    (player.folder / "lib/libmpv-2.dll").unlink()
    play(player.start(), "song", "Playing")
    sound.wait_for_tone(CACHED)
    play(player, "gone", "Failed to play this video")
    assert speech.said == ["Downloading audio, Playing", "Downloading audio, Failed to play this video"]


def test_video_mode_shows_the_picture_and_leaves_the_cache_alone(player, ytdlp, song, cache, sound):
    (cache / "yt-song.m4a").write_bytes(song.audio.read_bytes())
    play(player.start(ini={"YouTube": {"VideoMode": 1}}), "song", "Playing video")
    sound.wait_for_tone(STREAM)
    assert player.window.find("static").visible and not ytdlp.runs_with(DOWNLOAD)


def test_ytdlp_never_runs_in_the_folder_of_a_played_file(player, ytdlp, song, media, sound):
    media.write("yt-dlp.conf", "--exec anything")
    player.start(cwd=media.folder).open("Ctrl+O").choose(media.tone("other.wav", OTHER))
    sound.wait_for_tone(OTHER)
    ytdlp.hold(DOWNLOAD)
    play(player, "song", STREAMING)
    for run in ("-J", DOWNLOAD):
        assert "yt-dlp.conf" not in ytdlp.wait_for_run(run)


def test_exit_ends_a_download_whose_part_is_not_trusted(player, ytdlp, song, cache, sound):
    ytdlp.hold(DOWNLOAD)
    play(player.start(), "song", STREAMING)
    ytdlp.wait_for_run(DOWNLOAD)
    player.exit()
    wait_for_downloads(player)
    assert names(cache) == ["yt-song.m4a.part"]
    play(player.start(), "song", STREAMING)


def test_a_file_without_chapters_is_refreshed_once(player, ytdlp, song, cache, media, sound, desktop):
    (cache / "yt-song.opus").write_bytes(media.tone("old.opus", OTHER, rate=48000).read_bytes())
    release = ytdlp.hold(DOWNLOAD)
    play(player.start(), "song", "Playing from cache")
    ytdlp.wait_for_run("yt-song.refresh.%(ext)s")
    play(player, "song", "Playing from cache")
    release()
    wait_for_downloads(player)

    # A replacement that fails loses nothing.
    with desktop.holding([cache / "yt-song.refresh.m4a"]):
        play(player, "song", "Playing from cache")
    sound.wait_for_tone(OTHER)
    assert names(cache) == ["yt-song.opus", "yt-song.refresh.m4a"]

    play(player, "song", "Playing from cache")
    sound.wait_for_tone(CACHED)
    assert names(cache) == ["yt-song.m4a", "yt-song.v2"] and len(ytdlp.runs) == 1

    tags = {"CHAPTER001": "00:00:00.000", "CHAPTER001NAME": "One"}
    (cache / "yt-talk.opus").write_bytes(media.tone("talk.opus", rate=48000, tags=tags).read_bytes())
    play(player, "talk", "Playing from cache")
    assert (cache / "yt-talk.v2").exists() and len(ytdlp.runs) == 1


def test_a_cached_video_file_is_judged_by_its_own_chapters(player, ytdlp, cache, media):
    """A ".webm" plays in the video player, which leaves the list of the media before it as it was."""
    marks = media.write("marks.txt", ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=5000\ntitle=One\n")
    with_chapters = ("-i", marks, "-map_chapters", 1)
    (cache / "yt-film.webm").write_bytes(media.tone("film.webm", options=with_chapters).read_bytes())
    (cache / "yt-talk.opus").write_bytes(media.tone("talk.opus", rate=48000, options=with_chapters).read_bytes())
    (cache / "yt-song.webm").write_bytes(media.tone("song.webm").read_bytes())
    player.start()
    for video_id in ("film", "talk", "song"):
        play(player, video_id, "Playing from cache")
    ytdlp.wait_for_run("yt-song.refresh.%(ext)s")
    wait_for_downloads(player)
    assert names(cache) == ["yt-film.v2", "yt-film.webm", "yt-song.webm", "yt-talk.opus", "yt-talk.v2"]
    assert len(ytdlp.runs) == 1


def test_clearing_the_cache_and_the_temporary_folder(player, cache, stage):
    temporary = stage.wine.user_folder / "Temp/Lirabel"
    temporary.mkdir()
    (temporary / "yt-old.m4a").touch()
    (cache / "yt-folder.d").mkdir()
    for name, size in {"yt-a.m4a": 2 << 20, "yt-a.v2": 0, "yt-b.m4a.part": 1 << 19, "notes.txt": 1 << 20}.items():
        (cache / name).write_bytes(bytes(size))
    player.start()
    assert not temporary.exists()

    player.command("IDM_CLEAR_YOUTUBE_CACHE")
    assert player.dismiss("Clear YouTube cache", button="IDNO") == "Clear all cached YouTube audio?\n\n2.5 MB"
    assert len(names(cache)) == 5
    player.command("IDM_CLEAR_YOUTUBE_CACHE")
    player.dismiss(button="IDYES")
    assert player.dismiss("Clear YouTube cache") == "Removed 3 cached files."
    assert names(cache) == ["notes.txt", "yt-folder.d"]
