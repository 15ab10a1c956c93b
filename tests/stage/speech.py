"""Hears what the program says, by standing in for a screen reader."""
import os
import select
import threading
import time
from typing import NamedTuple

from .hands import read_text
from .paths import PROGRAMS
from .processes import end
from .waiting import TIMEOUT, matches, wait_until

READY = b"ready\r\n"


class Utterance(NamedTuple):
    text: str
    interrupts: bool
    time: float  # On the clock of time.monotonic.


class Listener:
    def __init__(self, wine, reader="nvda", on_said=lambda text: None):
        self._wine, self._reader, self._on_said = wine, reader, on_said
        self.process = self._pipe = None
        self._lock = threading.Lock()
        self._partial_line = ""
        self._stopped = False
        self.clear()

    def start(self):
        """Starts the stand-in, unless it runs."""
        if self.process and self.process.poll() is None:
            return
        self.process = self._wine.converse(PROGRAMS / f"{self._reader}_listener.exe")
        self._pipe = self.process.stdout
        assert os.read(self._pipe.fileno(), len(READY)) == READY, "the speech listener did not start"
        threading.Thread(target=self._listen, args=[self._pipe], daemon=True).start()

    def quit(self):
        if self.process:
            end(self.process)

    def _listen(self, pipe):
        while select.select([pipe], [], []) and self._catch_up(pipe):
            pass

    def _catch_up(self, pipe):
        """Takes in all that the stand-in has reported so far; false when it has ended."""
        with self._lock:
            while pipe and select.select([pipe], [], [], 0)[0]:
                data = os.read(pipe.fileno(), 1 << 16)
                if not data:
                    return False
                *lines, self._partial_line = (self._partial_line + data.decode()).split("\n")
                for line in lines:
                    self._note(*line.split())
            return True

    def _note(self, event, data=""):
        if event == "say":
            self.utterances.append(Utterance(read_text(bytes.fromhex(data)), self._stopped, time.monotonic()))
            self._on_said(self.utterances[-1].text)
        self._stopped = event == "stop"

    def clear(self):
        """Forgets all that was said."""
        self._catch_up(self._pipe)
        self.utterances = []
        self._next = 0

    @property
    def said(self):
        """Every text since the test began or `clear` was called."""
        self._catch_up(self._pipe)
        return [utterance.text for utterance in self.utterances]

    def wait(self, expected=lambda text: True, timeout=TIMEOUT):
        """Waits for a text, pattern or predicate among what no earlier wait has passed; returns the whole utterance.

        The program joins a burst of announcements with ", ", so a text also matches as one of those.
        """
        def heard():
            for index, text in enumerate(self.said[self._next:], self._next):
                if matches(text, expected) or isinstance(expected, str) and f", {expected}, " in f", {text}, ":
                    self._next = index + 1
                    return text

        return wait_until(heard, lambda: f"the speech {expected!r}, but heard {self.said[self._next:]}", timeout)

    def skip(self):
        """Passes over what has been said so far."""
        self._next = len(self.said)

    def assert_silent(self, seconds=0.3):
        """Nothing was said since the last wait or skip, nor is in the next moment."""
        time.sleep(seconds)
        assert self.said[self._next:] == []
