"""The clipboard: `text` and `files` can be read and set."""
import contextlib
import struct

from .hands import Buffer, read_text, wide
from .paths import win_path
from .waiting import wait_until

CF_UNICODETEXT, CF_HDROP, MOVEABLE = 13, 15, 2


class Clipboard:
    def __init__(self, hands):
        self._user, self._kernel = hands.user32, hands.kernel32

    @property
    def text(self):
        data = self._get(CF_UNICODETEXT)
        return data and read_text(data)

    @text.setter
    def text(self, text):
        self._set(CF_UNICODETEXT, wide(text))

    @property
    def files(self):
        data = self._get(CF_HDROP)
        return data and data[data[0]:].decode("utf-16-le").partition("\0\0")[0].split("\0")

    @files.setter
    def files(self, paths):
        header = struct.pack("5i", 20, 0, 0, False, True)
        self._set(CF_HDROP, header + b"".join(wide(win_path(path)) for path in paths) + wide(""))

    def clear(self):
        with self._opened():
            self._user.EmptyClipboard()

    @contextlib.contextmanager
    def _opened(self):
        wait_until(lambda: self._user.OpenClipboard(None), "the clipboard")
        yield
        self._user.CloseClipboard()

    def _get(self, kind):
        with self._opened():
            memory = self._user.GetClipboardData(kind, pointer=True)
            if not memory:
                return None
            content = Buffer(self._kernel.GlobalSize(memory))
            self._kernel.RtlMoveMemory(content, self._kernel.GlobalLock(memory, pointer=True), content.size)
            self._kernel.GlobalUnlock(memory)
            return content.data

    def _set(self, kind, data):
        memory = self._kernel.GlobalAlloc(MOVEABLE, len(data), pointer=True)
        self._kernel.RtlMoveMemory(self._kernel.GlobalLock(memory, pointer=True), data, len(data))
        self._kernel.GlobalUnlock(memory)
        with self._opened():
            self._user.EmptyClipboard()
            self._user.SetClipboardData(kind, memory)
