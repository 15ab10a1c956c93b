"""The Windows desktop as a whole: its windows, processes, keyboard, mouse, clipboard and registry."""
import contextlib
import struct

from PIL import ImageGrab

from .clipboard import Clipboard
from .hands import Buffer, Hands, read_text
from .keyboard import HANDLE_DISPLAY_EVENTS, PROBE_MARK, WM_NULL, Keyboard, until_reached
from .paths import SCREENSHOTS, win_path
from .registry import Registry
from .windows import Window

MOUSE_BUTTONS = {"left": (0x2, 0x4), "right": (0x8, 0x10)}


class Desktop:
    def __init__(self, wine, display):
        self._display = wine.env["DISPLAY"]
        self._connection = display
        self.hands = Hands(wine)
        self.keyboard = Keyboard(self.hands, self.catch_up)
        self.clipboard = Clipboard(self.hands)
        self.registry = Registry(self.hands)

    def window(self, handle):
        return Window(self, handle) if handle else None

    @property
    def windows(self):
        """All top-level windows, hidden ones too, from front to back."""
        return self.window(self.hands.user32.GetDesktopWindow()).children

    def windows_of(self, kind):
        """Those of one class."""
        handles = []
        while (handle := self.hands.user32.FindWindowExW(None, handles[-1] if handles else None, kind, None)) \
                and handle not in handles:
            handles.append(handle)
        return [Window(self, handle) for handle in handles]

    def catch_up(self, thread):
        """Waits until the display has got through what that thread asked of it, and the thread through what came of it.

        Wine decides focus and activation itself, and then follows the display's word of them when that comes. Word
        that comes late, such as of the main window's loss of focus to a dialog that has closed since, ends a menu
        that was opened in the meantime.
        """
        self._connection.sync()
        with until_reached(self.hands, thread, 0):
            self.hands.user32.PostThreadMessageW(thread, WM_NULL, PROBE_MARK, HANDLE_DISPLAY_EVENTS)

    @property
    def foreground(self):
        return self.window(self.hands.user32.GetForegroundWindow())

    @property
    def processes(self):
        """The file name of each running program, by its Windows process id."""
        kernel, layout = self.hands.kernel32, "IIIQIIIiI520s4x"
        snapshot = kernel.CreateToolhelp32Snapshot(2, 0)
        entry, processes = Buffer(struct.calcsize(layout), struct.pack("I", struct.calcsize(layout))), {}
        more = kernel.Process32FirstW(snapshot, entry)
        while more:
            fields = entry.unpack(layout)
            processes[fields[2]] = read_text(fields[-1])
            more = kernel.Process32NextW(snapshot, entry)
        kernel.CloseHandle(snapshot)
        return processes

    def kill(self, process_id):
        kernel, terminate_and_wait = self.hands.kernel32, 0x100001
        if process := kernel.OpenProcess(terminate_and_wait, False, process_id):
            kernel.TerminateProcess(process, 1)
            kernel.WaitForSingleObject(process, 10000)
            kernel.CloseHandle(process)

    @contextlib.contextmanager
    def holding(self, paths, sharing=1):
        """Keeps files open as another program would: others may read them (1), or nothing (0).

        Use this for a file that cannot be written: permissions do not stop a test that runs as root.
        """
        kernel, read, existing = self.hands.kernel32, 0x80000000, 3
        files = [kernel.CreateFileW(win_path(path), read, sharing, None, existing, 0, None) for path in paths]
        try:
            assert -1 not in files
            yield
        finally:
            for file in files:
                kernel.CloseHandle(file)

    def move_mouse(self, point):
        self.hands.user32.SetCursorPos(*point)
        self.hands.user32.mouse_event(1, 0, 0, 0, 0)

    def click(self, point, button="left", times=1):
        self.move_mouse(point)
        for flag in MOUSE_BUTTONS[button] * times:
            self.hands.user32.mouse_event(flag, 0, 0, 0, 0)

    def screenshot(self, name=None, rect=None):
        image = ImageGrab.grab(rect, xdisplay=self._display)
        if name:
            SCREENSHOTS.mkdir(exist_ok=True)
            image.save(SCREENSHOTS / f"{name}.png", compress_level=1)
        return image
