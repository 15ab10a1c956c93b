"""How soon a key is answered by speech."""
import statistics
import time

from . import Row

KEYS = {"U": "mute", "H": "shuffle, which also saves the settings"}


def measure(bench):
    player = bench.player().start(bench.media.tone())
    for key, action in KEYS.items():
        delays = []
        for _ in range(40):
            time.sleep(0.1)
            pressed = time.monotonic()
            player.press(key, wait=False)
            player.speech.wait()
            delays.append(player.speech.utterances[-1].time - pressed)
        yield Row(f"key to speech, median: {action}", 1000 * statistics.median(delays), "ms", at_most=20)
