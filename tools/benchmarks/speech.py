"""How soon a key is answered by speech."""
import statistics
import time

from . import Row


def measure(bench):
    player = bench.player().start()
    delays = []
    for _ in range(50):
        pressed = time.monotonic()
        player.press("H", wait=False)
        player.speech.wait()
        delays.append(player.speech.utterances[-1].time - pressed)
        time.sleep(0.1)
    yield Row("key to speech (median)", 1000 * statistics.median(delays), "ms", at_most=20)
