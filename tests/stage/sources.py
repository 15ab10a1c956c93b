"""Reads a file or URL through the sound layer's sources alone, for checks that go down to single samples."""
import tempfile
from pathlib import Path

import numpy as np

from .audio import Audio
from .paths import BUILD
from .wine import CUT_SHORT

ID3, ID3V2, OGG, HTTP, ICY, META, APE, MP4, WMA, MF, RIFF_INFO = *range(9), 13, 0x100
ALL = "read:1000000000"


class Reading:
    """Runs the steps of programs/read_source.cpp. `pieces` has the Audio of each "read" step."""

    def __init__(self, wine, address, *steps, timeout=30, env=None):
        self.pieces, self.seconds_taken, self.refused = [], [], False
        self.tag_events = []  # (frame within its step, kind, bytes)
        with tempfile.NamedTemporaryFile() as file:
            code, self.output = wine.run(BUILD / "tests/read_source.exe", address, Path(file.name),
                                         round(timeout * 1000), *(steps or [ALL]), timeout=90, env=env)
            # "end" is the program's last line of its own; Wine's trace lines, when asked for, may come after it.
            ended = code == 0 or code == CUT_SHORT and "end" in self.output.splitlines()
            assert ended, f"reading {address} ended with code {code}: {self.output[-2000:]}"
            self._samples = np.fromfile(file, np.float32)
        for event, *values in filter(None, map(str.split, self.output.splitlines())):
            self._note(event, values)

    def _note(self, event, values):
        if event == "error":
            self.error = int(values[0])
        elif event == "info":
            self.rate, self.channels = map(int, values[:2])
            self.bitrate, self.variable = float(values[2]), values[3] == "1"
        elif event == "tag":
            self.tag_events.append((int(values[0]), int(values[1]), bytes.fromhex(values[2])))
        elif event == "read":
            piece, self._samples = np.split(self._samples, [int(values[0]) * self.channels])
            self.pieces.append(Audio(piece.reshape(-1, self.channels), self.rate))
        elif event == "length":
            self.length = None if values[0] == "-1" else int(values[0])
        elif event == "took":
            self.seconds_taken.append(float(values[0]))
        elif event == "font":
            self.font_loaded = values[0] == "1"
        elif event == "memory":
            self.peak_working_set, self.peak_private = map(int, values)
        elif event == "refused":
            self.refused = True

    @property
    def audio(self):
        return self.pieces[0]

    def tag(self, kind):
        """The bytes of that kind as they first were; None when there are none."""
        return next((data for _, found, data in self.tag_events if found == kind), None)

    def texts(self, kind):
        assert self.tag(kind).endswith(b"\0\0")
        return self.tag(kind).decode().split("\0")[:-2]

    @property
    def titles(self):
        """Each new META text, with the second at which it came."""
        return [(frame / self.rate, data.decode()[:-1]) for frame, kind, data in self.tag_events if kind == META]


def sweep(media, name, *options, seconds=12, rate=44100):
    """A rising tone with bursts of overtones: no two moments sound alike, and a variable bitrate does vary."""
    wave = "0.2*sin(2*PI*(200+40*t)*t)+0.1*lt(mod(t*t/9,2),1)*(2*mod(t*(300+t*7),1)-1)"
    return media.ffmpeg(name, "-f", "lavfi", "-i", f"aevalsrc='{wave}':s={rate}:d={seconds}", "-ac", 2, *options)


def misplacement(piece, whole, frame, reach=6000):
    """By how many frames `piece` lies away from `frame` of `whole`, and how far it differs there at its worst."""
    part, first = piece.samples[:, 0], max(frame - reach, 0)
    around = whole.samples[first:frame + reach + len(part), 0].astype(np.float64)
    energy = np.cumsum(np.append(0, around ** 2))
    best = int(np.argmin(energy[len(part):] - energy[:-len(part)] - 2 * np.correlate(around, part)))
    return first + best - frame, float(np.abs(around[best:best + len(part)] - part).max())
