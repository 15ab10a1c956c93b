"""However the program ends, it ends soon and starts again with what it had."""
import contextlib
import time

import pytest
from test_podcasts import AUDIO, files_in, item, open_episodes
from test_radio import DIRECTORY

from stage import Audio, wait_for, wait_until, win_path
from stage.stations import shoutcast
from stage.waiting import TIMEOUT

WM_ENDSESSION = 0x16
# Generous for a loaded machine, and well below the time-outs of the network.
PROMPT_SECONDS = 8
# The ways out that also work while a dialog has the keys.
WAYS_OUT = {"tray": lambda player: player.command("IDM_TRAY_EXIT", wait=False),
            "log off": lambda player: player.window.post(WM_ENDSESSION, True, wait=False)}


def leave(player, way="tray"):
    started = time.monotonic()
    WAYS_OUT[way](player)
    player.wait_exit()
    assert time.monotonic() - started < PROMPT_SECONDS
    assert "General" in player.ini, "the settings were not saved"
    assert "[EXIT]" in player.log


def stall(request):
    request.stall()


def then_stall(handler):
    return lambda request: (handler(request), request.stall())


@pytest.mark.parametrize("way", WAYS_OUT)
def test_exit_finishes_a_recording(player, media, sound, tmp_path, way):
    player.start(media.tone(hertz=660), ini={"Recording": {"Path": tmp_path / "taken", "Format": 3}})
    player.hear("R", "Recording started")
    sound.wait_for_tone(660)
    sound.listen(0.5)
    leave(player, way)
    (recording,) = (tmp_path / "taken").iterdir()
    assert Audio.from_file(recording).pitch == pytest.approx(660, rel=0.02)


def test_exit_while_a_station_has_run_dry(player, media, web, sound):
    content = media.tone("a.mp3", seconds=7, options=["-b:a", "128k"]).read_bytes()
    url = web.route("http://radio.example/", then_stall(shoutcast(content)))
    player.start(media.write("station.m3u", url))
    sound.wait_for_tone(440)
    sound.wait_for_silence()
    leave(player)


def test_exit_while_downloads_have_stalled(player, web, tmp_path):
    folder = tmp_path / "downloads"
    folder.mkdir()
    web.route(AUDIO + "*", then_stall(lambda request: request.reply("x" * 50000, headers={"Content-Length": 99999})))
    web.route(AUDIO + "0.mp3", stall)
    open_episodes(player, web, *(item(f"E{n}", f"{n}.mp3") for n in range(5)), Downloads={"Path": folder})
    player.press("Ctrl+A", "Shift+End", "Alt+D")
    wait_for(lambda: len(web.requests_to(AUDIO + "*")), 3)
    leave(player)
    assert not files_in(folder)


@pytest.mark.parametrize("keys", [[], ["F11"]], ids=["window", "full screen"])
def test_exit_in_video(player, media, sound, keys):
    player.start(media.video())
    sound.wait_for_tone(440)
    player.press(*keys)
    leave(player)


def test_exit_while_a_video_is_being_looked_up(player, media, ytdlp, desktop):
    ytdlp.hold("-J")
    player.start(media.write("video.m3u", "https://www.youtube.com/watch?v=abcdefghijk"))
    ytdlp.wait_for_run("-J")
    leave(player)
    wait_until(lambda: "yt-dlp.exe" not in desktop.processes.values(), "yt-dlp to be ended")


# The keys that lead there, and how many dialogs and menus are then open.
OPEN_WINDOWS = {
    "options": (["Ctrl+,"], 1),
    "modeless dialog": (["Ctrl+Y"], 1),
    "file dialog": (["Ctrl+O"], 1),
    "folder dialog": (["Ctrl+Shift+O"], 1),
    "waiting for countries": (["Ctrl+R", "Shift+Tab", "Right"], 1),
    "nested dialog": (["Ctrl+Shift+P", "Shift+Tab", "Right", "Alt+A"], 2),
    "box in a nested dialog": (["Ctrl+S", "Alt+A", "Enter"], 3),
    "device menu": (["A"], 1),
    "menu bar": (["Alt+F"], 1),
}


@pytest.mark.parametrize("keys, count", OPEN_WINDOWS.values(), ids=OPEN_WINDOWS)
def test_exit_with_something_open(player, media, web, keys, count):
    web.route(f"{DIRECTORY}/countries", stall)
    player.start(media.tone())
    for key in keys:
        player.press(key)
        wait_until(lambda: player.popups or any(dialog.enabled for dialog in player.dialogs))
    wait_for(lambda: len(player.dialogs + player.popups), count)
    leave(player)


def kill_when_written(player, commands, pattern):
    """Posts the commands, and kills the program the moment that those files of its folder begin to change."""
    def state():
        with contextlib.suppress(FileNotFoundError):
            return {(path, path.stat().st_mtime_ns) for path in player.folder.glob(pattern)}

    before, deadline = state(), time.monotonic() + TIMEOUT
    for command in commands:
        player.command(command, wait=False)
    while state() == before:
        assert time.monotonic() < deadline, f"{pattern} was not written"
    player.kill()


def test_killed_while_it_saves_it_starts_again_with_settings_and_library(player, media, speech):
    # A long playlist makes each saving of the settings last long enough to be hit.
    tracks = dict.fromkeys((f"Track{number}" for number in range(5000)), media.tone())
    player.start(ini={"Playback": {"Volume": 40, "RememberState": True}, "Playlist": tracks,
                      "State": {"TrackCount": len(tracks)}})

    for commands, pattern in [(["IDM_SHUFFLE"], "Lirabel.ini*"), (["IDM_EXIT"], "Lirabel.ini*"),
                              (["IDM_ADD_BOOKMARK"] * 5, "Lirabel.db*"), (["IDM_EXIT"], "Lirabel.db")]:
        player.hear("M", "Bookmark added")
        kill_when_written(player, commands, pattern)
        announced = ", ".join(speech.said).count("Bookmark added")

        assert player.start().title == "Lirabel - tone.wav"
        assert (player.ini["Playback"]["Volume"], len(player.ini["Playlist"])) == ("40", len(tracks))
        assert player.open("Ctrl+M")["IDC_BOOKMARK_LIST"].count >= announced
        player.press("Escape")
    player.exit()
    assert player.sql("PRAGMA integrity_check") == [("ok",)]


def test_a_library_that_another_instance_is_writing_can_be_read_and_later_written(player, media, speech, desktop):
    song = media.tone()
    player.start(song, ini={"Playback": {"AllowMultipleInstances": True, "RememberState": True}})
    player.hear("M", "Bookmark added")
    player.restart()

    # This byte is what SQLite locks for the length of a transaction.
    kernel, read, shared, existing, write_lock = desktop.hands.kernel32, 0x80000000, 7, 3, 120
    index = kernel.CreateFileW(win_path(player.database_path) + "-shm", read, shared, None, existing, 0, None)
    try:
        assert kernel.LockFile(index, write_lock, 0, 1, 0)
        second = player.start_another().wait_ready()
        speech.clear()
        second.command("IDM_ADD_BOOKMARK", wait=False)
        second.command("IDM_BOOKMARKS", wait=False)
        bookmarks = second.dialog("Bookmarks")
        assert bookmarks["IDC_BOOKMARK_LIST"].count == 1 and "Bookmark added" not in speech.said
        bookmarks.close()
    finally:
        kernel.CloseHandle(index)
    second.command("IDM_ADD_BOOKMARK")
    speech.wait("Bookmark added")
