"""A playlist of 10,000 entries: the Playlist Manager, and what remembering it adds to exit and start."""
import time

from stage import win_path

from . import Row

ENTRIES = 10_000


def seconds(action):
    start = time.monotonic()
    action()
    return time.monotonic() - start


def measure(bench):
    song = bench.media.tone("song.mp3", seconds=120)
    folder = win_path(song.parent)
    lines = [song.name] + [rf"{folder}\An artist\An album\{number} - A title.mp3" for number in range(1, ENTRIES)]
    playlist = bench.media.write("long.m3u", "\n".join(lines))

    player = bench.player().start(playlist, ini={"Playback": {"RememberState": 1}})
    opening = seconds(lambda: player.open("Ctrl+P"))
    assert player.dialog().focus.count == ENTRIES
    yield Row("Playlist Manager, 10,000 entries: open", opening, "s", at_most=0.5)
    player.press("End")
    yield Row("Playlist Manager, 10,000 entries: move", seconds(lambda: player.press("Alt+Up")), "s", at_most=0.5)
    yield Row("Playlist Manager, 10,000 entries: delete", seconds(lambda: player.hear("Delete")), "s", at_most=0.5)
    player.press("Escape")

    def exit_and_start(player):
        return seconds(player.exit), seconds(lambda: player.start().hear("0"))

    long = exit_and_start(player)
    player.exit()
    assert len(player.ini["Playlist"]) == ENTRIES - 1
    short = exit_and_start(bench.player().start(song, ini={"Playback": {"RememberState": 1}}))
    for step, with_long, with_short in zip(("exit", "start"), long, short):
        yield Row(f"10,000 remembered entries add to the {step}", max(with_long - with_short, 0), "s", at_most=1)
