"""Tempo, pitch, rate, seeking and the end of a file, as they are heard with each of the three algorithms."""
import numpy as np
import pytest

from stage.waiting import wait_for

pytestmark = pytest.mark.parametrize("algorithm", range(3), ids=["soundtouch", "speedy", "signalsmith"])


def sounding(audio):
    """For how many seconds there is sound. The drop-outs of a busy machine do not count."""
    return audio.trimmed().duration - sum(length for _, length in audio.gaps())


def test_tempo_pitch_and_rate_combine_and_the_file_is_heard_to_its_end(player, media, sound, algorithm):
    song = media.tone(hertz=[300] * 11 + [500], seconds=0.5)
    recorder = sound.record()
    player.start(song, ini={"Advanced": {"TempoAlgorithm": algorithm}, "Playback": {"Tempo": 100, "Pitch": -5, "Rate": 1.25}})
    wait_for(lambda: recorder.audio.silent, False)
    recorder.wait_for(lambda heard: heard.silent, "the end", seconds=1)
    heard = recorder.stop().trimmed()

    transposed = 1.25 * 2 ** (-5 / 12)
    assert sounding(heard) == pytest.approx(6 / 2.5, rel=0.04)
    assert heard[0.5:1.5].pitch == pytest.approx(300 * transposed, rel=0.005)
    assert heard[-0.15:].pitch == pytest.approx(500 * transposed, rel=0.01)


def test_keys_change_pitch_and_tempo_while_playing(player, media, sound, algorithm):
    settings = {"Advanced": {"TempoAlgorithm": algorithm}, "Effects": {"Pitch": 1, "Tempo": 1}}
    player.start(media.tone(hertz=[300, 400, 500], seconds=10), ini=settings)
    sound.wait_for_tone(300)
    player.hear("]", "Pitch +0 semitones")
    player.hear("Ctrl+End", "Pitch +12 semitones")
    sound.wait_for_tone(600)
    player.hear("]", "Tempo 0%")
    player.hear("Ctrl+End", "Tempo 200%")

    with sound.record() as recorder:
        recorder.wait_for(lambda heard: abs(heard.pitch - 1000) < 10, "the third tone")
        heard = recorder.audio
    tenths = [heard[start:start + 0.1] for start in np.arange(0, heard.duration - 0.1, 0.1)]
    second_tone = sum(sounding(tenth) for tenth in tenths if abs(tenth.pitch - 800) < 20)
    assert second_tone == pytest.approx(10 / 3, abs=0.3)


def test_a_seek_is_heard_at_once_and_the_time_spoken_is_the_time_heard(player, media, sound, algorithm):
    # The buffer holds ten seconds of the file, which neither the seek nor the time may show.
    settings = {"Advanced": {"TempoAlgorithm": algorithm, "BufferSize": 5000}, "Playback": {"Tempo": 100}}
    recorder = sound.record()
    player.start(media.tone(hertz=[300, 400, 500], seconds=30), ini=settings)
    sound.wait_for_tone(300)

    player.press(*["Right"] * 6)
    assert recorder.next(1.5)[0.8:].pitch == pytest.approx(400, rel=0.02)

    player.press("C", "Home", *["Right"] * 12)
    assert player.hear("Ctrl+Shift+E") == "1:00"
    sound.wait_for_silence()
    resumed = recorder.now
    player.press("X")
    recorder.next(2)
    player.press("C")
    sound.wait_for_silence()
    heard = recorder.audio[resumed:].trimmed()
    assert heard[:0.2].pitch == pytest.approx(500, rel=0.02)
    minutes, seconds = map(int, player.hear("Ctrl+Shift+E").split(":"))
    assert 60 * minutes + seconds + 0.5 == pytest.approx(60 + 2 * sounding(heard), abs=0.8)
