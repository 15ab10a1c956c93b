"""R records what is heard."""
import pytest

from stage import Audio, wait_until, win_path


@pytest.fixture
def folder(tmp_path):
    return tmp_path / "recordings"


def settings(folder, **more):
    return {"Recording": {"Path": win_path(folder), "Template": "take", **more}}


def record(player, sound, seconds=1):
    assert player.hear("R") == "Recording started"
    assert player.status[2].endswith("| REC")
    sound.listen(seconds)


@pytest.mark.parametrize("number, extension, legacy", [(0, "wav", 0), (1, "mp3", 1), (2, "ogg", 0), (3, "flac", 1)])
def test_holds_the_effects_and_neither_volume_nor_mute(player, media, sound, folder, number, extension, legacy):
    player.start(media.tone(), ini=settings(folder, Format=number) | {
        "Playback": {"Volume": 30, "Pitch": 12}, "Advanced": {"LegacyVolume": legacy}, "DSPEffects": {"EQ": 1},
        "DSPParams": {"EQPreamp": -6}})
    sound.wait_for_tone(880)
    assert player.hear("U") == "Muted"
    record(player, sound)
    assert player.hear("R") == "Recording stopped" and "REC" not in player.status[2]

    heard = Audio.from_file(folder / f"take.{extension}")
    assert heard.duration >= 0.9
    assert heard.pitch == pytest.approx(880, rel=0.01)
    assert heard[0.1:0.8].level == pytest.approx(-21, abs=0.7)


def test_ends_with_its_stream_and_never_overwrites(player, media, sound, folder):
    player.start(ini=settings(folder))
    assert player.hear("R") == "Nothing to record"
    player.restart(media.tone("a.wav", 300), media.tone("b.wav", 500))
    record(player, sound, 0.5)
    assert player.hear("B") == "Recording stopped" and "REC" not in player.status[2]
    record(player, sound, 0.5)
    player.exit()
    assert [round(Audio.from_file(folder / name).pitch, -1) for name in ("take.wav", "take (2).wav")] == [300, 500]


def test_a_folder_that_cannot_be_written_is_reported(player, media, folder):
    player.start(media.tone(), ini=settings(folder / "two" / "levels", Format=1)).press("R")
    assert player.dismiss("Lirabel") == "MP3 encoding failed.\nFalling back to WAV format."
    assert player.dismiss("Lirabel").startswith("Failed to start recording (error ")
    player.speech.assert_silent()


def test_a_killed_recording_can_be_played(player, media, sound, folder):
    player.start(media.tone(), ini=settings(folder))
    record(player, sound, 0.1)
    wait_until(lambda: (folder / "take.wav").stat().st_size > 3 * 44100 * 4)
    player.kill()
    assert Audio.from_file(folder / "take.wav").trimmed().duration > 1
