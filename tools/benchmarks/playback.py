"""What playing costs beside libmpv, and how soon a key is heard at the device."""
import random
import statistics
import subprocess
import time

import numpy as np

from stage import BUILD
from stage.processes import cpu_seconds, end, status_field

from . import Row

STARTS = 7
PRESSES = 6
CPU_SECONDS = 10
LOW, HIGH, OTHER = 500, 1000, 2000
WINDOW = 0.004
MP3 = ("-b:a", "192k")
# Minutes as the seek unit, and volume steps that stand out.
SETTINGS = {"Movement": {"Seek1m": 1, "CurrentSeek": 4}, "Playback": {"VolumeStep": 25}}


def measure(bench):
    yield from _against_libmpv(bench)
    yield from _keys(bench)


def _against_libmpv(bench):
    song = bench.media.ffmpeg("song.mp3", "-f", "lavfi", "-i", "anoisesrc=d=60:c=pink:r=44100:a=0.5", "-ac", 2, *MP3)
    programs = {"player": bench.player().folder / "Lirabel.exe", "libmpv": BUILD / "benchmarks/mpv_play.exe"}
    starts = {name: [] for name in programs}
    cpu, memory = {}, {}
    for run in range(STARTS):
        for name, program in programs.items():
            bench.stage.sound.wait_for_silence()
            with bench.stage.sound.record() as recorder:
                started = recorder.now
                process = bench.stage.wine.start(program, song, stdout=subprocess.DEVNULL)
                recorder.wait_for(lambda heard: not heard.silent)
                starts[name].append(1000 * (recorder.audio.onset - started))
                if run == STARTS - 1:
                    time.sleep(1)
                    cpu[name] = _cpu_percent(process)
                    memory[name] = status_field(process, "VmRSS") / 1024
            end(process)
    first_sound = {name: statistics.median(times) for name, times in starts.items()}
    for figure, values, unit in (("start to first sound (median)", first_sound, "ms"),
                                 ("CPU, playing a 192 kbit/s MP3", cpu, "% of a core"), ("memory, playing it", memory, "MB")):
        yield Row(figure, values["player"], unit, at_most=1, libmpv=values["libmpv"])


def _cpu_percent(process):
    before = cpu_seconds(process)
    time.sleep(CPU_SECONDS)
    return 100 * (cpu_seconds(process) - before) / CPU_SECONDS


def _keys(bench):
    first = bench.media.tone("1.mp3", [LOW, HIGH, HIGH], seconds=60, options=MP3)
    second = bench.media.tone("2.mp3", OTHER, seconds=60, options=MP3)
    player = bench.player().start(first, second, ini=SETTINGS)
    # Each pair of keys changes the level of that pitch, and changes it back.
    for figure, keys, hertz, limit in (("seek", ("Right", "Left"), HIGH, 150), ("mute", ("U", "U"), LOW, 100),
                                       ("volume", ("Ctrl+Down", "Ctrl+Up"), LOW, 100),
                                       ("pause and play", ("Space", "Space"), LOW, 100), ("track change", ("B", "Z"), OTHER, 150)):
        bench.stage.sound.wait_for_tone(LOW)
        with bench.stage.sound.record() as recorder:
            delays = [_heard_after(player, key, recorder, hertz) for key in keys * PRESSES]
        yield Row(f"key to sound: {figure} (slowest of {len(delays)})", 1000 * max(delays), "ms", at_most=limit)

    player.press("Space")
    time.sleep(3)
    yield Row("CPU, paused", _cpu_percent(player.process), "% of a core", at_most=1)
    with bench.stage.sound.record() as recorder:
        yield Row("key to sound: play after a long pause", 1000 * _heard_after(player, "Space", recorder, LOW), "ms", at_most=100)


def _heard_after(player, key, recorder, hertz):
    """Seconds from the key until the level of that pitch steps to its new value. Drop-outs do not mislead it."""
    # Of any length, so as not to fall in step with the buffers.
    old = np.median(_levels(recorder.next(random.uniform(0.1, 0.2)), hertz))
    pressed = recorder.now
    player.press(key, wait=False)
    recorder.wait_for(lambda heard: abs(np.median(_levels(heard, hertz)) - old) > 0.02, f"the effect of {key}")
    new = np.median(_levels(recorder.next(0.2), hertz))
    audio = recorder.audio[pressed:]
    past_halfway = (_levels(audio, hertz) - old) / (new - old) > 0.5
    return np.argmin(np.cumsum(np.where(past_halfway, 1, -1))) / audio.rate + WINDOW / 2


def _levels(audio, hertz):
    turned = audio.samples[:, 0] * np.exp(2j * np.pi * hertz / audio.rate * np.arange(len(audio.samples)))
    frames = round(audio.rate * WINDOW)
    return np.abs(np.convolve(turned, np.ones(frames) / frames, "valid"))
