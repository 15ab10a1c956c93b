"""How many words of a spoken passage a speech recogniser still hears when each tempo algorithm plays it at two and
three times the speed, beside reference stretchers given a mono copy; and how quiet the pauses stay."""
import concurrent.futures
import os
import re
import subprocess

import numpy as np

from . import Row

PASSAGE = """
On most mornings the village market opens a little after seven. The baker is always the first to arrive, and the smell
of warm bread reaches the square long before the other stalls are ready. By eight o'clock the fruit sellers have built
their small hills of apples and pears, and the fish man has laid out his catch on a bed of ice.
People come for different reasons. Some want fresh vegetables for the week, some want to meet their friends, and some
simply like to walk between the tables and listen to the noise. An old man sells honey from his own hives. He tells
every customer the same story about the summer when the bees left the garden and came back two days later, as if
nothing had happened.
In the middle of the square there is a fountain that has not worked for many years. Children sit on its edge and eat
cherries, and their parents talk about the weather, the price of coffee and the new road that the council has promised
to build. Nobody believes that the road will come soon, but everybody has an opinion about where it should go.
At noon the sun is high and the shade becomes precious. The sellers pull their awnings further out and drink cold water
from blue bottles. Business slows down. A dog sleeps under the cheese stall, and the cheese woman pretends not to see
it.
Later in the afternoon the crowd grows thin. Prices fall, and the careful shoppers return to buy what is left at half
the cost. The baker gives away the last loaves to a family who live near the river. The fish man packs his ice into
boxes and washes the table with a bucket of water.
When the market closes, the square looks empty and wide. The wind moves a few paper bags across the stones, and a
cleaner sweeps the corners with a long brush. The fountain stands silent in the evening light.
Then the lamps come on, one by one, and the cafe on the corner puts out its chairs. A student plays the guitar for
coins. Couples walk slowly past the closed stalls and make plans for the weekend. Somewhere a radio is playing an old
song that everyone seems to know.
Tomorrow the baker will arrive first again. The fruit will be built into hills, the honey man will tell his story, and
the dog will find its place in the shade. The village does not change very quickly, and most of the people who live
there would not want it to.
"""

RATE = 44100
HEARD_RATE = 16000
SPEEDS = [2, 3]
ALGORITHMS = {"SoundTouch": 0, "Speedy": 1, "Signalsmith": 2}
REFERENCES = {
    "rubberband, standard engine": lambda speed, given, made: ["rubberband", "-q", "-T", speed, given, made],
    "rubberband -3": lambda speed, given, made: ["rubberband", "-q", "-3", "-T", speed, given, made],
    "sox tempo -s": lambda speed, given, made: ["sox", given, made, "tempo", "-s", speed],
}
QUIET_DBFS = -50
# The stretch kit's cost before it followed speech with a short window and kept its pauses quiet, measured by this
# bench, in seconds of output for each second of one core: it is held to 1.5 times that.
BEFORE_COST = {2: 33.5, 3: 20.1}


def run(*command, **options):
    return subprocess.run([str(word) for word in command], check=True, **options)


def words(text):
    return re.findall(r"[a-z']+", text.lower())


def accuracy(heard, said=words(PASSAGE)):
    """1 minus the word error rate: substitutions, deletions and insertions over the words said."""
    row = list(range(len(heard) + 1))
    for i, word in enumerate(said, 1):
        corner, row[0] = row[0], i
        for j, guess in enumerate(heard, 1):
            corner, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, corner + (word != guess))
    return 1 - row[-1] / len(said)


def recognise(mono16k, speed, offset, folder):
    """What pocketsphinx hears, its frames clocked to the speed and started `offset` of a frame late."""
    path = folder / f"heard-{id(mono16k)}-{offset:.2f}.wav"
    clip = mono16k[round(offset * HEARD_RATE / (100 * speed)):]
    run("sox", "-q", "-t", "f32", "-r", HEARD_RATE, "-c", 1, "-", "-b", 16, path,
                   input=clip.tobytes())
    done = run("pocketsphinx_continuous", "-infile", path, "-logfn", os.devnull,
                           "-frate", str(round(100 * speed)), "-wlen", "0.0171",
                          capture_output=True, text=True)
    path.unlink()
    return words(done.stdout)


def heard_words(stretched, folder):
    """For each (name, speed), the mean word accuracy in percent of three passes a third of a frame apart."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        passes = {key: [pool.submit(recognise, resample(mono, HEARD_RATE), key[1], offset, folder)
                        for offset in (0, 1 / 3, 2 / 3)] for key, mono in stretched.items()}
        return {key: 100 * np.mean([accuracy(future.result()) for future in futures])
                for key, futures in passes.items()}


def quiet_share(mono):
    """The share of 10 ms blocks below QUIET_DBFS, in percent."""
    block = RATE // 100
    blocks = mono[:len(mono) // block * block].reshape(-1, block).astype(np.float64)
    level = 10 * np.log10(np.mean(blocks ** 2, axis=1) + 1e-20)
    return 100 * np.mean(level < QUIET_DBFS)


def resample(mono, rate):
    done = run("sox", "-q", "-t", "f32", "-r", RATE, "-c", 1, "-", "-t", "f32", "-r", rate, "-",
                          input=mono.astype(np.float32).tobytes(), capture_output=True)
    return np.frombuffer(done.stdout, np.float32)


def read_mono(path, raw_channels=None):
    """A WAV file, or raw interleaved floats, as mono."""
    if raw_channels:
        return np.fromfile(path, np.float32).reshape(-1, raw_channels).mean(axis=1)
    done = run("sox", "-q", path, "-t", "f32", "-c", 1, "-", capture_output=True)
    return np.frombuffer(done.stdout, np.float32)


def measure(bench):
    folder = bench.folder
    spoken, mono = folder / "passage.wav", folder / "mono.wav"
    run("espeak-ng", "-v", "en-us", "-w", folder / "espeak.wav", PASSAGE)
    run("sox", "-q", folder / "espeak.wav", "-r", RATE, "-e", "floating-point", "-c", 2, spoken)
    run("sox", "-q", spoken, "-c", 1, mono)

    stretched = {("as spoken", 1): read_mono(mono)}
    costs = {}
    for speed in SPEEDS:
        for name, algorithm in ALGORITHMS.items():
            played = folder / f"{name}-{speed}.raw"
            costs[name, speed] = float(bench.run("tempo_speed", spoken, algorithm, 0, 0, 100 * (speed - 1), played))
            stretched[name, speed] = read_mono(played, raw_channels=2)
        for name, command in REFERENCES.items():
            made = folder / f"reference-{speed}.wav"
            run(*command(speed, mono, made), capture_output=True)
            stretched[name, speed] = read_mono(made)

    scores = heard_words(stretched, folder)
    yield Row("words heard: the passage as spoken", scores["as spoken", 1], "%")
    for speed in SPEEDS:
        for name in [*ALGORITHMS, *REFERENCES]:
            target = scores["rubberband, standard engine", speed] if name == "Signalsmith" else None
            yield Row(f"words heard at {speed} x: {name}", scores[name, speed], "%", at_least=target)
    for speed in SPEEDS:
        for name in [*ALGORITHMS, *REFERENCES]:
            target = quiet_share(stretched["sox tempo -s", speed]) if name == "Signalsmith" else None
            yield Row(f"10 ms blocks below -50 dBFS at {speed} x: {name}", quiet_share(stretched[name, speed]), "%",
                      at_least=target)
    for speed in SPEEDS:
        yield Row(f"speech at {speed} x on one core: Signalsmith, {BEFORE_COST[speed]:g} before",
                  costs["Signalsmith", speed], "x real time",
                  at_least=BEFORE_COST[speed] / 1.5)
