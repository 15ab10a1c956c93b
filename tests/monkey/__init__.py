"""A seeded monkey: random commands to the shipped program while its files, servers and sound devices misbehave.

The seed fixes the monkey's choices but not the program's timing, so a second run is alike rather than the same.
"""
import collections
import time
from random import Random

from app.test_midi import SF2
from stage import wait_until, win_path
from stage.ids import id_of

from .files import Files
from .levels import find_growth, measure
from .moves import OPENERS, RARE_OPENERS, Moves
from .servers import Servers

# Longer than a few of the player's time-outs in a row.
DEADLOCK_SECONDS = 120
MUTE_SERVER_EVERY = 8000
COMMANDS_PER_READING = 200
FEWEST_READINGS, MOST_READINGS = 4, 10
MOST_MISSES = 0.05


class Monkey:
    def __init__(self, player, media, seed):
        self._player, self._seed = player, seed
        self._stage = player.stage
        self._files = Files(media, Random(f"files {seed}"))
        self._servers = Servers(self._stage, player, media, self._files, Random(f"servers {seed}"))
        self._moves = Moves(player, self._files, self._servers, Random(seed))
        self._trail = collections.deque(maxlen=40)
        self._misses = 0

    def run(self, commands, report=print):
        """Raises an AssertionError for a crash, a deadlock, a leak or an unclean exit."""
        try:
            self._start()
            self._warm_up()
            self._run(commands, report)
            self._player.exit()
        except Exception as failure:
            lines = [f"seed {self._seed}: {failure}", "The last commands:", *self._trail]
            raise AssertionError("\n".join(lines)) from failure

    def _run(self, commands, report):
        readings = max(FEWEST_READINGS, min(MOST_READINGS, commands // COMMANDS_PER_READING))
        history, started = [], time.monotonic()
        for number in range(1, commands + 1):
            if number % MUTE_SERVER_EVERY == 0:
                self._close_everything()
                self._do(self._moves.open_mute_server)
            else:
                self._do(self._moves.any())
            if number * readings % commands < readings:
                history.append(self._measure_at_rest())
                report(f"{number:6} commands, {time.monotonic() - started:4.0f} s: {history[-1]}")
        assert self._misses <= commands * MOST_MISSES, f"{self._misses} commands missed their window"
        assert not find_growth(history), f"{' and '.join(find_growth(history))} did not level off"

    def _start(self):
        player, streams, user = self._player, self._servers.streams, self._stage.wine.user_folder
        player.start().exit()
        for url in streams:
            player.sql("INSERT INTO radio_favorites (name, url, created) VALUES (?, ?, 0)", url, url)
        for url in self._servers.feeds:
            player.sql("INSERT INTO podcast_subscriptions (name, feed_url, last_updated) VALUES (?, ?, 0)", url, url)
        # They are due as soon as they are enabled.
        for number, source in enumerate([*streams[-6:], *map(win_path, self._files.sounds[:3] + self._files.videos)]):
            player.sql("INSERT INTO scheduled_events (name, action, source_type, source_path, scheduled_time, enabled,"
                       " duration) VALUES (?, ?, ?, ?, ?, ?, 1)", source, number % 3, "://" in source, source,
                       int(time.time()) - 60, number == 0)
        player.start(ini={"MIDI": {"SoundFont": SF2}, "DSPEffects": {"ConvolutionIR": self._files.impulse},
                          "Downloads": {"Path": rf"C:\users\{user.name}\Downloads"},
                          "Playback": {"RememberPosMinutes": 1}, "Advanced": {"DisableBatchDelay": True}})

    def _warm_up(self):
        """Has the program load all that it loads once, which is no leak."""
        for path in (self._files.song, self._files.videos[0]):
            self._do(self._moves.forward, path)
        for command in OPENERS + RARE_OPENERS:
            self._do(self._moves.post, command)
            self._close_everything()

    def _do(self, move, *arguments):
        self._trail.append(move.__name__)
        try:
            self._trail[-1] += f" {move(*arguments) or ''}"
        except Exception as miss:
            # A window may close under the monkey's hands. Whether the program went with it is seen next.
            self._trail[-1] += f" missed: {miss!r}"
            self._misses += 1
        answered = self._player.window.answers(DEADLOCK_SECONDS)
        assert self._player.running, f"the program has ended with code {self._player.process.returncode}"
        self._player.assert_no_fault()
        assert answered, "the program does not answer"
        # A new dialog is shown only when the program is next idle.
        wait_until(lambda: self._player.window.enabled or self._moves.front_dialog(), "a window that takes input",
                   DEADLOCK_SECONDS)

    def _close_everything(self):
        def closed():
            if self._player.popups:
                self._do(self._moves.cancel_menu)
            elif self._player.dialogs:
                self._do(self._moves.cancel_dialog)
            else:
                return self._player.window.enabled

        wait_until(closed, lambda: f"{self._player.dialogs} to close", DEADLOCK_SECONDS)

    def _measure_at_rest(self):
        """With one plain file open, and after the threads that were only finishing have finished."""
        def plays_steadily():
            self._close_everything()
            self._do(self._moves.forward, self._files.steady)
            return not self._player.dialogs

        self._stage.sound.reset()
        # A switch while every device was gone leaves the player with none, until the listener chooses one again.
        self._close_everything()
        self._player.command(id_of("IDM_DEVICE_FIRST") + 1)
        wait_until(plays_steadily, "the program to come to rest")
        threads = None
        while threads != (threads := self._player.threads):
            time.sleep(0.5)
        assert not self._stage.web.errors, self._stage.web.errors[0]
        return measure(self._player, len(self._moves.file_dialogs))
