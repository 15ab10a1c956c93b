"""Measurements on sound. Times are in seconds, levels in dB relative to full scale."""
import subprocess

import numpy as np

AUDIBLE = 0.001


def decibels(amplitude):
    return float(20 * np.log10(max(amplitude, 1e-10)))


class Audio:
    def __init__(self, samples, rate):
        """`samples` has one row a frame and one column a channel."""
        self.samples = samples
        self.rate = rate

    @classmethod
    def from_file(cls, path, rate=44100):
        """Decodes a file to stereo with the host's ffmpeg; any decoding error fails."""
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-ac", "2", "-ar", str(rate), "-"],
                              capture_output=True)
        assert done.returncode == 0 and not done.stderr, f"{path} does not decode: {done.stderr.decode()}"
        return cls(np.frombuffer(done.stdout, np.float32).reshape(-1, 2), rate)

    def __getitem__(self, span):
        """`audio[0.5:2]` is that span of seconds."""
        start, stop = (None if time is None else round(time * self.rate) for time in (span.start, span.stop))
        return Audio(self.samples[start:stop], self.rate)

    def __repr__(self):
        content = "silence" if self.silent else f"{self.pitch:.1f} Hz at {self.level:.1f} dB"
        return f"<{self.duration:.2f} s of {content}>"

    def channel(self, index):
        return Audio(self.samples[:, index:index + 1], self.rate)

    @property
    def duration(self):
        return len(self.samples) / self.rate

    @property
    def peak(self):
        return float(np.abs(self.samples).max(initial=0))

    @property
    def silent(self):
        return self.peak < AUDIBLE

    @property
    def level(self):
        """The root mean square: a full-scale sine has -3 dB."""
        return decibels(np.sqrt(np.mean(np.square(self.samples, dtype=np.float64))))

    @property
    def pitch(self):
        """The strongest frequency, in hertz."""
        size = 4 << len(self.samples).bit_length()
        windowed = self.samples * np.hanning(len(self.samples))[:, None]
        spectrum = np.log(np.abs(np.fft.rfft(windowed, size, axis=0)).sum(axis=1) + 1e-12)
        top = int(np.argmax(spectrum[1:-1])) + 1
        before, at, after = spectrum[top - 1:top + 2]
        return float((top + (before - after) / (2 * (before - 2 * at + after) or 1)) * self.rate / size)

    def _audible_frames(self):
        return np.flatnonzero(np.abs(self.samples).max(axis=1) >= AUDIBLE)

    @property
    def onset(self):
        """When the sound starts; None in silence."""
        return None if self.silent else self._audible_frames()[0] / self.rate

    @property
    def end(self):
        """When the sound ends; None in silence."""
        return None if self.silent else (self._audible_frames()[-1] + 1) / self.rate

    def trimmed(self):
        """Without the silence before and after."""
        return self[:0] if self.silent else self[self.onset:self.end]

    def gaps(self, at_least=0.005):
        """The (start, length) of each silence inside the sound: drop-outs, in a steady tone."""
        frames = self._audible_frames()
        steps = np.diff(frames)
        return [(frames[i] / self.rate, steps[i] / self.rate) for i in np.flatnonzero(steps >= at_least * self.rate)]
