"""Tempo, pitch, rate, seeking and the end of a file, as they are heard with each of the three algorithms."""
import numpy as np
import pytest

from stage.audio import Audio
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


@pytest.mark.parametrize("tempo", [10, 100])
def test_sped_up_music_keeps_its_level_and_every_short_sound_is_heard(player, media, sound, algorithm, tempo):
    # Four seconds of a tone under a 12 dB, 5 Hz tremolo, then fourteen 5 ms bursts of noise in silence,
    # the first 150 ms after it.
    song = media.ffmpeg("song.wav", "-f", "lavfi", "-i", "sine=f=440:d=4:sample_rate=44100,tremolo=f=5:d=0.75",
                        "-f", "lavfi", "-i", "aevalsrc='if(lt(mod(t-0.15,0.3),0.005),0.9*random(0)-0.45,0)':d=4.3:s=44100",
                        "-filter_complex", "[0][1]concat=n=2:v=0:a=1", "-ac", 2, "-c:a", "pcm_f32le")
    given = Audio.from_file(song)
    speed = 1 + tempo / 100
    recorder = sound.record()
    player.start(song, ini={"Advanced": {"TempoAlgorithm": algorithm}, "Playback": {"Tempo": tempo}})
    wait_for(lambda: recorder.audio.silent, False)
    recorder.wait_for(lambda heard: heard.silent, "the end", seconds=1)
    heard = recorder.stop()
    heard = heard[heard.onset:]

    assert heard[0.5 / speed:3.5 / speed].level == pytest.approx(given[0.5:3.5].level, abs=0.5)
    energy = bursts(given[4.075:])
    kept = bursts(heard[4.075 / speed:])
    assert len(kept) == len(energy) == 14
    # Against each burst's energy divided by the speed: Speedy, which speeds up the silence more, may keep it whole.
    kept_share = 10 * np.log10(np.array(kept) / np.array(energy) * speed)
    assert -6 < kept_share.min() and kept_share.max() < 10 * np.log10(speed) + 1.5, kept_share.round(1)


def bursts(audio):
    """The energy of each sound in the silence, with what is around it."""
    loud = np.flatnonzero(np.abs(audio.samples).max(axis=1) > 0.01)
    starts = loud[np.insert(np.diff(loud) > 0.05 * audio.rate, 0, True)]
    margin = round(0.02 * audio.rate)
    return [float(np.sum(np.square(audio.samples[max(start - margin, 0):start + 3 * margin], dtype=np.float64)))
            for start in starts]
