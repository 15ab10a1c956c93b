"""A private X display. It has no window manager: Wine then decides focus and sizes alone, with nothing to race."""
import os
import subprocess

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

    def close(self):
        end(self._server)
