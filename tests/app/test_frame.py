"""The program starts, speaks, remembers, and runs once."""
import re
import signal

import pytest

from stage import Player, win_path

TABLES = {"file_positions", "bookmarks", "podcast_subscriptions", "radio_favorites", "scheduled_events", "song_history"}


def test_starts_speaks_and_remembers_in_a_folder_outside_the_code_page(stage, tmp_path):
    player = Player(stage, tmp_path / "Плеер 音楽").start()
    assert (player.title, player.window.rect.size) == ("Lirabel", (500, 150))
    assert player.hear("H") == "Shuffle on"
    assert player.speech.utterances[-1].interrupts
    player.exit()

    assert player.ini["Playback"]["Shuffle"] == "1"
    assert player.ini_path.read_bytes().startswith(b"\xff\xfe")
    assert {name for (name,) in player.sql("SELECT name FROM sqlite_master")} >= TABLES
    assert re.findall(r"^\[[\d-]{10} [\d:]{8}\] \[(\w+)\] ", player.log, re.M) == ["INIT", "EXIT"]

    player.start()
    assert player.menu["Playback"].items["Shuffle"].checked
    player.press("Alt+P")
    player.pick("Shuffle")
    player.speech.wait("Shuffle off")
    assert not player.menu["Playback"].items["Shuffle"].checked


def test_speaks_french_as_an_ansi_settings_file_asks(player):
    player.ini_path.write_bytes(b"[General]\r\nLanguage=fr\r\n[Recording]\r\nPath=C:\\Vid\xe9os\r\n")
    player.start()
    assert player.menu[0].text == "&Fichier"
    assert player.hear("H") == "Lecture aléatoire activée"
    assert player.restart().ini["Recording"]["Path"] == "C:\\Vidéos"


def test_a_burst_of_announcements_is_one_utterance(player, speech):
    player.start().process.send_signal(signal.SIGSTOP)
    for _ in range(3):
        player.command("IDM_SHUFFLE", wait=False)
    player.process.send_signal(signal.SIGCONT)
    assert speech.wait() == "Shuffle on, Shuffle off, Shuffle on"
    speech.assert_silent()


def test_an_installed_copy_keeps_its_files_in_the_users_folder(player):
    (player.folder / "installed.txt").touch()
    player.start().exit()
    assert {"Lirabel.ini", "Lirabel.db"} <= {path.name for path in player.data_folder.iterdir()}
    assert not [*player.folder.glob("Lirabel.ini"), *player.folder.glob("Lirabel.db")]


@pytest.mark.parametrize("leave", [lambda player: player.press("Alt+F4"), lambda player: player.command("IDM_EXIT")],
                         ids=["key", "menu"])
def test_every_way_out_saves(player, leave):
    leave(player.start())
    player.wait_exit()
    assert player.ini["General"]["Language"] == "en"
    assert "[EXIT]" in player.log


def test_a_second_start_ends_at_once_unless_several_are_allowed(player):
    player.start().start_another().wait_exit()
    assert "General" not in player.ini, "the second start saved its settings"
    second = player.start_another(ini={"Playback": {"AllowMultipleInstances": True}}).wait_ready()
    assert second.window != player.window


def test_garbage_gives_defaults_and_the_database_is_left_alone(player):
    garbage = bytes(range(256)) * 64
    player.ini_path.write_bytes(garbage)
    player.database_path.write_bytes(garbage)
    assert player.start().hear("H") == "Shuffle on"
    assert player.restart().hear("H") == "Shuffle off"
    player.exit()
    assert player.database_path.read_bytes() == garbage


@pytest.mark.parametrize("sharing", [0, 1], ids=["locked", "read-only"])
def test_runs_with_files_that_it_cannot_write_and_leaves_them_whole(player, desktop, sharing):
    player.start(ini={"Playback": {"Volume": 40}}).exit()
    paths = [player.ini_path, player.database_path]
    before = [path.read_bytes() for path in paths]
    with desktop.holding(paths, sharing):
        assert player.start().hear("H") == "Shuffle on"
        player.exit()
    assert [path.read_bytes() for path in paths] == before


def test_an_api_key_typed_into_the_file_does_not_stay_in_the_clear(player):
    key = "AIzaSyVerySecretKey_123"
    player.start(ini={"YouTube": {"ApiKey": key}}).restart().exit()
    assert player.ini["YouTube"]["ApiKey"]
    for text in (str(player.ini), player.log, player.output):
        assert key not in text


def test_ytdlp_is_never_taken_from_the_current_folder(player, media):
    planted = media.write("yt-dlp.exe", b"MZ")
    player.start(cwd=planted.parent, env={"WINEPATH": "."}).exit()
    assert player.ini["YouTube"]["YtdlpPath"] == ""
    player.start(env={"WINEPATH": win_path(planted.parent)}).exit()
    assert player.ini["YouTube"]["YtdlpPath"] == win_path(planted)


def test_without_sound_it_says_so_and_saves_nothing(player):
    player.start(ini={"Playback": {"Volume": 40}}, env={"PULSE_SERVER": "unix:/nowhere"}, wait=False)
    assert player.dismiss() == "Failed to initialize BASS audio library."
    assert player.dismiss("Lirabel") == "Failed to create window."
    player.wait_exit(1)
    assert player.ini == {"Playback": {"Volume": "40"}}


def test_a_missing_readme_is_reported(player):
    (player.folder / "docs/readme.txt").unlink(missing_ok=True)
    player.start().command("IDM_README")
    assert player.dismiss("Readme").startswith("Could not open readme.txt.")


def test_the_text_window(player, media, look):
    dialog = player.start(media.tone("song.flac", tags={"title": "One\ntwo\r\nthree"})).open("Shift+1")
    assert dialog["IDC_TEXT_VIEW"].text == "One\r\ntwo\r\nthree"
    look.check(dialog, "text", unlabelled=["IDC_TEXT_VIEW"])
