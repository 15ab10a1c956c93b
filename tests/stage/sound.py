"""A private sound server with two output devices, and recording of what reaches them."""
import os
import subprocess
import threading
import time

import numpy as np

from .audio import Audio
from .processes import end, spawn
from .waiting import wait_until

# Name and sample rate. The first is the default device.
DEVICES = {"Speakers": 44100, "Headphones": 48000}
FRAME_BYTES = 8


class SoundServer:
    def __init__(self, folder):
        folder.mkdir()
        socket = folder / "socket"
        self.address = f"unix:{socket}"
        self._env = dict(os.environ, PULSE_SERVER=self.address, HOME=folder, XDG_RUNTIME_DIR=folder,
                         XDG_CONFIG_HOME=folder)
        modules = [*map(self._sink, DEVICES), f"module-native-protocol-unix socket={socket} auth-anonymous=1"]
        self._server = spawn(["pulseaudio", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                              *(f"--load={module}" for module in modules)], env=self._env, stderr=subprocess.DEVNULL)
        self._unplugged = set()
        self._recorders = []
        wait_until(socket.exists, "the sound server")

    @staticmethod
    def _sink(name):
        return (f"module-null-sink sink_name={name} sink_properties=device.description={name} format=float32le "
                f"rate={DEVICES[name]} channels=2 norewinds=1")

    def _control(self, *arguments):
        return subprocess.run(["pactl", *arguments], env=self._env, check=True, capture_output=True, text=True).stdout

    def record(self, device="Speakers"):
        """Starts recording a device, until the recorder is stopped or the test ends."""
        self._recorders.append(Recorder(device, self._env))
        return self._recorders[-1]

    def listen(self, seconds=0.5, device="Speakers"):
        """What the device plays from now on, for so long."""
        with self.record(device) as recorder:
            return recorder.next(seconds)

    def wait_for_tone(self, hertz, device="Speakers", tolerance=0.02):
        """Waits until that pitch is what the device plays; returns the stretch in which it was heard."""
        return self._wait_for(lambda heard: not heard.silent and abs(heard.pitch / hertz - 1) <= tolerance,
                              f"{hertz} Hz", device)

    def wait_for_silence(self, device="Speakers"):
        self._wait_for(lambda heard: heard.silent, "silence", device)

    def _wait_for(self, accept, what, device):
        with self.record(device) as recorder:
            return recorder.wait_for(accept, what)

    def unplug(self, device):
        """Takes a device away until the test ends."""
        modules = self._control("list", "short", "modules").splitlines()
        module = next(line for line in modules if f"sink_name={device}" in line)
        self._control("unload-module", module.split()[0])
        self._unplugged.add(device)

    def reset(self):
        while self._recorders:
            self._recorders.pop().stop()
        if self._unplugged:
            while self._unplugged:
                self._control("load-module", *self._sink(self._unplugged.pop()).split())
            self._control("set-default-sink", next(iter(DEVICES)))

    def close(self):
        self.reset()
        end(self._server)


class Recorder:
    def __init__(self, device, env):
        self._rate = DEVICES[device]
        self._bytes = bytearray()
        self._process = spawn(["parec", f"--device={device}.monitor", "--format=float32le", f"--rate={self._rate}",
                               "--channels=2", "--latency-msec=10"], env=env, stdout=subprocess.PIPE, bufsize=0)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        wait_until(lambda: self._bytes, f"samples from {device}")

    def _read(self):
        with self._process.stdout as pipe:
            while block := pipe.read(1 << 16):
                self._bytes += block

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    @property
    def now(self):
        """Seconds recorded so far: note it before a key, and look at `audio[noted:]` afterwards."""
        return len(self._bytes) // FRAME_BYTES / self._rate

    @property
    def audio(self):
        """Everything recorded so far."""
        return self._since(0)

    def _since(self, start):
        data = self._bytes[round(start * self._rate) * FRAME_BYTES:len(self._bytes) // FRAME_BYTES * FRAME_BYTES]
        return Audio(np.frombuffer(data, np.float32).reshape(-1, 2), self._rate)

    def next(self, seconds):
        """Waits for the next so many seconds and returns them."""
        start = self.now
        time.sleep(seconds)
        wait_until(lambda: self.now >= start + seconds, "the recording to go on")
        return self._since(start)[:seconds]

    def wait_for(self, accept, what="a sound", seconds=0.2):
        """Listens, so many seconds at a time, until `accept(audio)` is true; returns that stretch."""
        heard = None

        def accepted():
            nonlocal heard
            heard = self.next(seconds)
            return accept(heard)

        wait_until(accepted, lambda: f"{what}, but heard {heard}")
        return heard

    def stop(self):
        """Ends the recording and returns all of it."""
        end(self._process)
        self._reader.join()
        return self.audio
