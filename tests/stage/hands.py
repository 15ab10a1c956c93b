"""Windows calls from Python, made by programs/hands.cpp: `hands.user32.GetForegroundWindow()`.

Arguments are numbers, None, text (passed as UTF-16), bytes, or Buffers that the call fills. The result is the low 32
bits, signed, which suits everything but pointers; for those, use `pointer=True`.
"""
import struct

from .paths import PROGRAMS


class CallFailed(AssertionError):
    pass


class Buffer:
    def __init__(self, size, start=b""):
        self.size = size
        self.data = start

    @classmethod
    def of(cls, layout, *values):
        """A structure, in the notation of `struct`."""
        return cls(struct.calcsize(layout), struct.pack(layout, *values) if values else b"")

    def unpack(self, layout):
        return struct.unpack_from(layout, self.data)

    @property
    def text(self):
        return read_text(self.data)


def read_text(data):
    return data.decode("utf-16-le", "surrogatepass").partition("\0")[0]


def wide(text):
    return (text + "\0").encode("utf-16-le", "surrogatepass")


def _encode(argument):
    if isinstance(argument, Buffer):
        return f">{argument.size}:{argument.data.hex()}"
    if isinstance(argument, (str, bytes)):
        return "<" + (wide(argument) if isinstance(argument, str) else argument).hex()
    return str(int(argument or 0))


class Hands:
    def __init__(self, wine):
        self._wine = wine
        self._process = None
        self.restart()

    def restart(self):
        """Starts a new process, and only then ends the old one: Wine shuts down when its last program ends."""
        old = self._process
        self._process = self._wine.converse(PROGRAMS / "hands.exe")
        self.user32.GetDesktopWindow()
        if old:
            old.stdin.close()
            old.wait()

    def __getattr__(self, library):
        return Library(self, library, 0)

    def inside(self, window, library):
        """The library as called on the thread, and in the process, of that window handle."""
        return Library(self, library, window)

    def call(self, window, library, function, *arguments, pointer=False):
        print(window, library, function, *map(_encode, arguments), file=self._process.stdin, flush=True)
        reply = self._process.stdout.readline().split()
        if not reply or reply[0] == "!":
            raise CallFailed(f"{function}: {' '.join(reply[1:]) or 'the hands have ended'}")
        for buffer, content in zip((argument for argument in arguments if isinstance(argument, Buffer)), reply[1:]):
            buffer.data = bytes.fromhex(content)
        result = int(reply[0])
        return result if pointer else (result + 2**31) % 2**32 - 2**31


class Library:
    def __init__(self, hands, name, window):
        self._call = lambda *arguments, **options: hands.call(window, name, *arguments, **options)

    def __getattr__(self, function):
        return lambda *arguments, **options: self._call(function, *arguments, **options)
