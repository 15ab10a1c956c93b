"""Playing, pausing, seeking and moving through a playlist, by the keys and as heard at the device."""
import re

import pytest

from stage import Buffer, wait_for, win_path
from stage.stations import shoutcast

WM_ENDSESSION, WM_COPYDATA = 0x16, 0x4A
THREAD_SUSPEND_RESUME = 2
PITCHES = [300, 500, 700, 900, 1100, 1300]


@pytest.fixture
def scale(media):
    """A minute whose pitch tells the position: one of PITCHES every ten seconds."""
    return media.tone("scale.flac", PITCHES, seconds=10)


@pytest.fixture
def three(media):
    return [media.tone(f"{name}.mp3", hertz) for name, hertz in zip("abc", PITCHES)]


def elapsed(player):
    return player.hear("Ctrl+Shift+E")


def test_play_pause_stop_and_seek(player, scale, sound):
    player.start(scale, ini={"Movement": {"Seek30s": 1, "Seek1t": 1}})
    sound.wait_for_tone(300)
    assert player.title == "Lirabel - scale.flac"
    assert re.fullmatch(r"Playing \| ~?\d+ kbps( VBR)?", player.status[2])

    player.press("Space", "Home", "Right")
    sound.wait_for_silence()
    assert (player.status[0], player.status[2].split()[0]) == ("0:05 / 1:00", "Paused")
    # The track unit is passed over with a single entry, and the cycle does not wrap.
    assert [player.hear("."), player.hear(".")] == ["30 seconds", "30 seconds"]
    player.press("Right")
    assert [elapsed(player), player.hear("Ctrl+Shift+R"), player.hear("Ctrl+Shift+T")] == ["0:35", "0:25", "1:00"]
    player.press("Space")
    sound.wait_for_tone(900)

    player.press("X")
    sound.wait_for_tone(300)
    player.press("Right", "V")
    sound.wait_for_silence()
    assert (elapsed(player), player.status[2].split()[0]) == ("0:00", "Stopped")
    player.press("X")
    sound.wait_for_tone(300)


def test_a_station_cannot_pause_and_stops_instead(player, media, web, sound):
    content = media.tone("live.mp3", 660, seconds=30, options=["-b:a", "128k"]).read_bytes()
    player.start(media.write("station.m3u", web.route("http://radio.example/", shoutcast(content))))
    sound.wait_for_tone(660)
    assert player.hear("C") == "Cannot pause live stream"
    sound.wait_for_tone(660)
    player.press("Space")
    sound.wait_for_silence()
    assert player.hear("9") == "Nothing playing"


def test_pause_rewinds_when_asked_to(player, scale):
    player.start(scale, ini={"Playback": {"RewindOnPauseMs": 20000}}).press("Right", "Right", "C")
    assert elapsed(player) == "0:00"


@pytest.mark.parametrize("legacy", [0, 1])
def test_volume_follows_a_square_law_and_mute_holds(player, media, sound, legacy):
    player.start(media.tone(), ini={"Playback": {"VolumeStep": 25}, "Advanced": {"LegacyVolume": legacy}})
    sound.wait_for_tone(440)
    full = sound.listen().level
    assert [player.hear("Ctrl+Up"), player.hear("Ctrl+Down"), player.hear("U")] == ["Volume 100%", "Volume 75%", "Muted"]
    sound.wait_for_silence()
    assert player.hear("Down") == "Volume 50%"
    assert player.hear("Ctrl+Down") == "Volume 25%"
    assert sound.listen().silent
    assert [player.hear("Ctrl+Up"), player.hear("U"), player.status[1]] == ["Volume 50%", "Unmuted", "Vol: 50%"]
    sound.record().wait_for(lambda heard: abs(heard.level - full + 12) < 0.3)


def test_next_previous_repeat_and_shuffle(player, three, sound):
    player.start(*three, ini={"Speech": {"TrackChange": 1}, "Movement": {"Seek5t": 1}})
    player.speech.wait("a.mp3")
    assert player.hear("B") == "b.mp3"
    sound.wait_for_tone(500)
    player.press("C", "Right", "Z")
    assert (elapsed(player), player.title) == ("0:00", "Lirabel - b.mp3")
    assert [player.hear(key) for key in ["Z", ".", "Right"]] == ["a.mp3", "5 tracks", "c.mp3"]
    player.press("B")
    sound.wait_for_silence()

    assert [player.hear(key) for key in "EBEBE"] == ["Repeat track", "c.mp3", "Repeat all", "a.mp3", "Repeat off"]
    player.hear("H")
    drawn = ["a.mp3"] + [player.hear("B") for _ in range(20)]
    assert set(drawn) == {"a.mp3", "b.mp3", "c.mp3"} and all(one != other for one, other in zip(drawn, drawn[1:]))


@pytest.mark.parametrize("advance", [1, 0])
def test_the_end_moves_on_past_what_does_not_open(player, media, sound, advance):
    files = [media.tone("short.wav", 300, seconds=1), media.write("broken.mp3", b"no sound"), media.tone("last.mp3", 700)]
    recorder = sound.record()
    player.start(*files, ini={"Playback": {"AutoAdvance": advance}})
    wait_for(lambda: player.title, "Lirabel - last.mp3")
    if not advance:
        assert elapsed(player) == "0:00" and recorder.next(0.5).silent
        heard = recorder.audio.trimmed()
        assert heard[heard.duration - 0.02:].pitch == pytest.approx(300, abs=100), "the paused entry was heard"
        player.press("Space")
    sound.wait_for_tone(700)
    assert not player.dialogs


def test_an_end_that_waited_behind_a_command_does_not_move_on_again(player, media, three, sound, desktop):
    player.start(media.tone("short.wav", 1500, seconds=4), *three)
    sound.wait_for_tone(1500)
    kernel = desktop.hands.kernel32
    thread_id = desktop.hands.user32.GetWindowThreadProcessId(player.window.handle, 0)
    ui_thread = kernel.OpenThread(THREAD_SUSPEND_RESUME, False, thread_id)
    kernel.SuspendThread(ui_thread)
    player.command("IDM_NEXT", wait=False)
    sound.wait_for_silence()
    kernel.ResumeThread(ui_thread)
    assert player.hear("0") == "Filename: a.mp3"


def test_a_file_heard_to_its_end_begins_again(player, media, sound):
    # A WMA file ends a little short of its stated length.
    book, other = media.tone("book.wma", [300, 700], seconds=30.7), media.tone("other.flac", 1500)
    player.start(book, other, ini={"Playback": {"RememberPosMinutes": 1}, "Movement": {"Seek5s": 0, "Seek1m": 1}})
    player.press("C", "Home", "Right", "X")
    sound.wait_for_tone(1500)
    player.press("Home", "Z")
    sound.wait_for_tone(300)


def test_exit_while_an_error_waits_opens_nothing_more(player, media):
    player.start().start_another(media.write("list.m3u", "ftp://host/a.mp3\n" + media.video().name)).wait_exit()
    player.dialog("Lirabel")
    player.command("IDM_TRAY_EXIT", wait=False)
    player.wait_exit()


def test_gives_up_after_ten_entries_and_explains_a_single_one(player, media):
    lines = [f"missing{number}.mp3" for number in range(12)] + [media.tone("good.mp3").name]
    player.start(media.write("list.m3u", "\n".join(lines)))
    assert [player.hear("0"), player.hear("1")] == ["Filename: missing9.mp3", "Nothing playing"]

    player.start_another(media.write("one.m3u", "gone.mp3")).wait_exit()
    assert player.dismiss("Lirabel") == "Cannot play file:\ngone.mp3\n\nCould not open the file."
    player.start_another(media.write("ftp.m3u", "ftp://host/a.mp3")).wait_exit()
    assert player.dismiss("Lirabel") == "Only http:// and https:// URLs are supported."


def test_positions_and_bookmarks_belong_to_what_was_open(player, media, sound):
    book, other = media.tone("book.flac", PITCHES, seconds=11), media.tone("other.flac", 1500, seconds=70)
    player.start(book, ini={"Playback": {"RememberPosMinutes": 1}}).press("C", "Home", *["Right"] * 5)
    assert player.hear("M") == "Bookmark added"
    player.start_another(other).wait_exit()
    sound.wait_for_tone(1500)
    assert player.sql("SELECT path, position FROM file_positions") == [(win_path(book), 25)]
    assert player.sql("SELECT path, position FROM bookmarks") == [(win_path(book), 25)]

    player.press("Alt+F")
    player.pick("Recent Files")
    assert [item.text for item in player.popup_menu()] == ["&1 other.flac", "&2 book.flac"]
    player.press("2")
    sound.wait_for_tone(700)


def test_the_playlist_and_position_come_back_unless_a_file_is_given(player, three, scale, sound):
    player.start(three[1], scale, ini={"Playback": {"RememberState": 1}}).press("B", "C", "Home", *["Right"] * 8)
    player.window.post(WM_ENDSESSION, 1, 0, wait=False)
    player.wait_exit()
    assert player.ini["State"]["LastPosition"] == "40.00"

    recorder = sound.record()
    player.start()
    sound.wait_for_tone(1100)
    assert recorder.audio.trimmed()[:0.1].pitch == pytest.approx(1100, rel=0.02), "the beginning was heard first"
    player.press("Z", "Z")
    sound.wait_for_tone(500)
    player.restart(three[2])
    sound.wait_for_tone(700)


def test_a_second_start_hands_over_relative_paths(player, three, sound):
    player.start(three[0])
    sound.wait_for_tone(300)
    player.start_another("c.mp3", "missing.mp3", "b.mp3", cwd=three[0].parent).wait_exit()
    sound.wait_for_tone(700)
    player.press("B")
    sound.wait_for_tone(500)


def test_a_forwarded_path_is_read_only_as_far_as_its_record_says(player, three, sound):
    player.start()
    path = win_path(three[1])
    text = player.window.inside("oleaut32").SysAllocString(path + "trailing", pointer=True)
    assert player.window.send(WM_COPYDATA, 0, Buffer.of("QI4xQ", 1, len(path) * 2, text)) == 1
    sound.wait_for_tone(500)


def test_switching_the_device_keeps_the_position_and_the_pause(player, scale, sound):
    player.start(scale).press("C", "Home", "Right", "Right", "A")
    assert [("Headphones" in item.text) for item in player.popup_menu() if item.checked] == [False]
    name = next(item.text for item in player.popup_menu() if "Headphones" in item.text)
    player.pick(name)
    player.speech.wait(f"Switched to {name}")
    assert elapsed(player) == "0:10" and sound.listen(device="Headphones").silent
    player.press("Space")
    sound.wait_for_tone(500, "Headphones")
    assert sound.listen().silent

    player.restart(scale)
    sound.wait_for_tone(300, "Headphones")


def test_without_a_device_it_says_so_and_saves_nothing(player):
    player.start(env={"PULSE_SERVER": "unix:/nowhere"}, wait=False)
    assert player.dismiss("Lirabel") == "Failed to initialize BASS audio library."
    assert player.dismiss("Lirabel") == "Failed to create window."
    player.wait_exit(1)
    assert not player.ini_path.exists()
