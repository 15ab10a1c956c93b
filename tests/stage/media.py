"""Media files for one test, made by the host's ffmpeg. Each recipe is rendered once a run."""
import hashlib
import os
import shutil
import subprocess
from pathlib import Path

TONE_AMPLITUDE = 0.25


class Media:
    def __init__(self, folder, cache):
        self.folder = folder
        self._cache = cache
        folder.mkdir(exist_ok=True)
        cache.mkdir(exist_ok=True)

    def ffmpeg(self, name, *arguments):
        """The file `name` (folders allowed) in the test's media folder, made by `ffmpeg ARGUMENTS name`."""
        arguments = [str(argument) for argument in arguments]
        cached = self._cache / (hashlib.sha256(repr(arguments).encode()).hexdigest()[:16] + Path(name).suffix)
        if not cached.exists():
            partial = cached.with_name(f"{os.getpid()}-{cached.name}")
            subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y", *arguments, partial], check=True)
            partial.rename(cached)
        return Path(shutil.copyfile(cached, self._place(name)))

    def tone(self, name="tone.wav", hertz=440, seconds=30, rate=44100, channels=2, tags=None, options=()):
        """A sine at -15 dB in the format of the name's extension. A list of pitches gives `seconds` of each in turn."""
        return self.ffmpeg(name, *_sine(hertz, seconds, rate, channels), *_metadata(tags), *options)

    def video(self, name="video.mkv", hertz=440, seconds=30, tags=None, options=()):
        """A small moving test picture with a tone."""
        return self.ffmpeg(name, *_sine(hertz, seconds, 44100, 2), "-f", "lavfi", "-i", "testsrc=size=320x180:rate=10",
                           "-shortest", "-pix_fmt", "yuv420p", "-g", 10, *_metadata(tags), *options)

    def write(self, name, content):
        """A file with those bytes, or that text as UTF-8."""
        path = self._place(name)
        path.write_bytes(content.encode() if isinstance(content, str) else content)
        return path

    def _place(self, name):
        path = self.folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        return path


def _sine(hertz, seconds, rate, channels):
    pitches = hertz if isinstance(hertz, (list, tuple)) else [hertz]
    parts = "".join(f"sine={pitch}:r={rate}:d={seconds}[s{i}];" for i, pitch in enumerate(pitches))
    inputs = "".join(f"[s{i}]" for i in range(len(pitches)))
    # The sine source has an amplitude of 1/8.
    spread = "".join(f"|c{channel}={TONE_AMPLITUDE * 8}*c0" for channel in range(channels))
    return ["-f", "lavfi", "-i", f"{parts}{inputs}concat=n={len(pitches)}:v=0:a=1,pan={channels}c{spread}"]


def _metadata(tags):
    return [word for key, value in (tags or {}).items() for word in ("-metadata", f"{key}={value}")]
