"""What tools/monkey does once the program is built."""
import argparse
import contextlib
import functools
import random
import sys
import tempfile
from pathlib import Path

from stage import Player
from stage.media import Media
from stage.stage import Stage

from . import Monkey

parser = argparse.ArgumentParser("tools/monkey")
parser.add_argument("commands", nargs="?", type=int, default=20000)
parser.add_argument("seed", nargs="?", type=int, default=random.randrange(1_000_000))
arguments = parser.parse_args()

print(f"Seed {arguments.seed}", flush=True)
with tempfile.TemporaryDirectory() as name, contextlib.closing(Stage(folder := Path(name))) as stage:
    player = Player(stage, folder / "Lirabel")
    monkey = Monkey(player, Media(folder / "media", folder / "media-cache"), arguments.seed)
    try:
        monkey.run(arguments.commands, functools.partial(print, flush=True))
    except AssertionError as failure:
        stage.desktop.screenshot(f"failed-monkey-{arguments.seed}")
        sys.exit(f"{player.output[-2000:]}\nFailed with {failure}")
print("No crash, no deadlock, and everything levelled off.")
