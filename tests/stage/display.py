"""A private X display. It has no window manager: Wine then decides focus and sizes alone, and the display only follows.

On a loaded machine the display's word of a change may come late, after Wine has moved on; see Desktop.catch_up.
"""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import threading

from .processes import end, spawn


class Display:
    def __init__(self):
        reader, writer = os.pipe()
        options = ["-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset"]
        self._server = spawn(["Xvfb", "-displayfd", writer, *options], pass_fds=[writer], stderr=subprocess.DEVNULL)
        os.close(writer)
        with open(reader) as pipe:
            number = pipe.readline().strip()
        assert number, "Xvfb did not start"
        self.name = f":{number}"

    def hold(self, seconds):
        """Stops its server for so long, from now on, as a loaded machine may; returns at once."""
        self._server.send_signal(signal.SIGSTOP)
        threading.Timer(seconds, self._server.send_signal, [signal.SIGCONT]).start()

    def close(self):
        end(self._server)


class DisplayConnection:
    """A connection of the stage's own to a display, for round trips to its server."""

    def __init__(self, name):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._connection = self._x.XOpenDisplay(name.encode())
        assert self._connection, f"could not connect to the display {name}"

    def sync(self):
        """Returns once the server has got through what its programs sent it before, and sent them what came of it."""
        self._x.XSync(self._connection, False)

    def close(self):
        self._x.XCloseDisplay(self._connection)
