"""Video through the real libmpv, in the main window."""
import re

import numpy as np
import pytest
from PIL import Image

from stage import wait_for, wait_until

SUBTITLES = "1\n00:00:00,000 --> 00:01:00,000\nHello\n"


def wait_for_picture(player, name=None):
    """The test picture has strong colours, which neither a black nor an empty area has."""
    area = player.window.find("static")
    wait_until(lambda: (np.ptp(np.asarray(player.stage.desktop.screenshot(None, area.rect)), axis=2) > 200).mean() > 0.3, "the picture")
    player.window.screenshot(name)


def test_a_video_plays_and_obeys_the_transport(player, media, sound):
    player.start(media.video(hertz=[300, 500, 700], seconds=10, tags={"title": "Le film é"}, options=["-t", 30]),
                 ini={"Movement": {"Seek5s": 0, "Seek10s": 1}})
    sound.wait_for_tone(300)
    wait_for_picture(player, "video")
    wait_for(lambda: player.title, "Lirabel - Le film é")
    assert player.window.rect.size == (854, 530)
    assert [player.hear(key) for key in "129"] == ["Le film é", "Cannot get info", "Duration: 30 seconds"]

    player.press("Space", "Home")
    wait_for(lambda: player.status, ["0:00 / 0:30", "Vol: 100%", "Paused | Video"])
    player.press("Right", "X")
    sound.wait_for_tone(500)
    for silence, undo in (("U", "U"), ("Ctrl+Home", "Ctrl+End")):
        player.press("Home", silence)
        sound.wait_for_silence()
        player.press(undo)
        sound.wait_for_tone(300)

    player.press("V")
    sound.wait_for_silence()
    assert (player.window.rect.size, player.status[2]) == ((500, 150), "")
    player.press("X")
    sound.wait_for_tone(300)


def test_tracks_subtitles_aspect_and_screenshot(player, media, sound):
    subtitles = media.write("words.srt", SUBTITLES)
    film = media.ffmpeg("film.mkv", "-i", media.video("v.mkv", 300, 60), "-i", media.tone("fr.flac", 700, 60), "-i", subtitles,
                        "-map", 0, "-map", 1, "-map", 2, "-c", "copy", "-metadata:s:a:1", "language=fre", "-disposition:s", 0)
    player.start(film)
    sound.wait_for_tone(300)
    assert player.hear("Ctrl+Shift+A") == "Audio: fre"
    sound.wait_for_tone(700)

    for command, said in [("SUBTITLES_OFF", "Subtitles off"), ("CYCLE_SUBTITLES", "Subtitle: 1"), ("CYCLE_SUBTITLES", "Subtitles off"),
                          ("CYCLE_ASPECT", "Aspect: 4:3")]:
        player.command(f"IDM_{command}")
        assert player.speech.wait() == said

    def take_screenshot():
        assert player.hear("Ctrl+Shift+S") == "Screenshot saved"
        return Image.open(max(film.parent.glob("*.jpg"))).size

    wait_for(take_screenshot, pytest.approx((320, 240), abs=1))

    for file, said in [(subtitles, "Subtitle loaded"), (media.write("empty.srt", ""), "Failed to load subtitle")]:
        player.command("IDM_LOAD_SUBTITLE")
        player.dialog().choose(file)
        assert player.speech.wait() == said


def test_full_screen_by_key_and_mouse_ends_with_the_video(player, media, sound, desktop):
    player.start(media.video(), media.tone(hertz=700), ini={"Playback": {"Shuffle": 1}})
    wait_for_picture(player)
    windowed = player.window.rect
    assert player.hear("F11") == "Fullscreen"
    assert player.window.rect.size == (1920, 1200) and not player.menu
    assert player.hear("Escape") == "Windowed"
    assert player.window.rect == windowed and player.menu["Playback"].items["Shuffle"].checked

    middle = (windowed.left + 400, windowed.top + 250)
    desktop.click(middle, "right")
    player.pick("Cycle Aspect Ratio")
    player.speech.wait("Aspect: 4:3")
    desktop.click(middle, times=2)
    player.speech.wait("Fullscreen")

    player.press("B")
    sound.wait_for_tone(700)
    assert player.window.rect.size == (500, 150) and player.menu
    player.press("F11", "Ctrl+Shift+S")
    player.speech.assert_silent()


def test_the_end_moves_on_by_one_and_a_broken_video_says_so(player, media, sound):
    player.start(media.video("a.mkv", 300, 1), media.video("b.webm", 500), media.write("c.avi", bytes(5000)),
                 media.tone("d.mp3", 700, tags={"title": "Song"}))
    sound.wait_for_tone(500)
    assert player.title == "Lirabel - b.webm"
    assert player.hear("Ctrl+Shift+S") == "Screenshot saved"
    assert player.hear("B") == "Failed to load video"
    sound.wait_for_tone(700)


def test_every_video_plays_in_the_one_window(player, media, sound):
    """Under Wine each new window of the library's keeps an RPC endpoint to the end, and the 64th hangs the program."""
    player.start(media.video("a.mkv", 300), media.tone("b.mp3", 500), media.video("c.mkv", 700))
    wait_for_picture(player)
    first = player.window.find("mpv")
    player.press("B")
    sound.wait_for_tone(500)
    player.press("B")
    sound.wait_for_tone(700)
    wait_for_picture(player)
    assert player.window.find("mpv") == first


def test_a_video_without_a_picture_has_no_screenshot_and_its_position_comes_back(player, media, sound):
    player.start(media.tone("sound.mkv", [300, 700], seconds=20), ini={"Playback": {"RememberState": 1}})
    sound.wait_for_tone(300)
    assert player.hear("Ctrl+Shift+S") == "Failed to write file"
    player.press(*["Right"] * 5)
    wait_for(lambda: player.status[0], re.compile(r"^0:2"))
    player.exit()
    sound.wait_for_silence()
    player.start()
    assert sound.record().wait_for(lambda heard: not heard.silent).pitch == pytest.approx(700, rel=0.05)


def test_without_the_library_audio_still_plays(player, media, sound):
    (player.folder / "lib/libmpv-2.dll").unlink()
    player.start(media.video("film.mkv"), media.tone(hertz=700), wait=False)
    assert player.dismiss("Lirabel").startswith("Cannot play video file:\nfilm.mkv\n\nLirabel needs libmpv to play video files.")
    sound.wait_for_tone(700)
