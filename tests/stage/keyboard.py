"""Real key events. Each call returns when the program in front has dealt with the key."""
import contextlib
import struct
from types import SimpleNamespace

KEYS = {
    "Backspace": 0x08, "Tab": 0x09, "Enter": 0x0D, "Escape": 0x1B, "Esc": 0x1B,
    "Shift": 0x10, "Ctrl": 0x11, "Alt": 0x12,
    "Space": 0x20, "PageUp": 0x21, "PageDown": 0x22, "End": 0x23, "Home": 0x24, "Left": 0x25, "Up": 0x26, "Right": 0x27,
    "Down": 0x28, "Insert": 0x2D, "Delete": 0x2E, "Win": 0x5B, "Apps": 0x5D,
    "MediaNext": 0xB0, "MediaPrevious": 0xB1, "MediaStop": 0xB2, "MediaPlayPause": 0xB3,
    ";": 0xBA, "=": 0xBB, ",": 0xBC, "-": 0xBD, ".": 0xBE, "/": 0xBF, "[": 0xDB, "]": 0xDD,
    **{f"F{number}": 0x6F + number for number in range(1, 25)},
    **{key: ord(key) for key in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
}
# The names above in any case, for a person who types them.
_NAMES = {name.lower(): name for name in KEYS}
EXTENDED_KEYS = {*range(0x21, 0x29), 0x2D, 0x2E, 0x5B, 0x5D, *range(0xB0, 0xB4)}
VK_PACKET = 0xE7
EXTENDED, RELEASE, UNICODE = 1, 2, 4
SYNCHRONIZE = 0x100000
WM_NULL, PROBE_MARK, HANDLE_DISPLAY_EVENTS = 0, 0x57A6E, 1
# How long a key waits for a program that is busy, say with a request that a test holds back.
BUSY_MS = 5000


@contextlib.contextmanager
def until_reached(hands, thread_id, mark, milliseconds=BUSY_MS):
    """On leaving, waits until the probe reports `mark` (a released key, or 0) or that thread ends.

    The `reached` of what it gives then says whether the probe did.
    """
    kernel = hands.kernel32
    event = kernel.CreateEventW(None, False, False, f"StageReached{mark}")
    thread = kernel.OpenThread(SYNCHRONIZE, False, thread_id)
    yield (outcome := SimpleNamespace(reached=False))
    if thread:
        outcome.reached = kernel.WaitForMultipleObjects(2, struct.pack("QQ", event, thread), False, milliseconds) == 0
        kernel.CloseHandle(thread)
    kernel.CloseHandle(event)


def chord_named(text):
    """The chord that `text` names, in any case ("ctrl+o" is "Ctrl+O"); None when a part of it names no key."""
    names = [_NAMES.get(part.strip().lower()) for part in text.split("+")]
    return "+".join(names) if all(names) else None


def _releases(strokes):
    """The strokes that let go of those keys, the last pressed first."""
    return [(key, scan, flags | RELEASE) for key, scan, flags in reversed(strokes)]


class Keyboard:
    def __init__(self, hands, catch_up=None):
        """`catch_up(thread)`, if given, is called once the program has dealt with a key."""
        self._hands = hands
        self._catch_up = catch_up

    def press(self, *chords, wait=True):
        """Presses each of "H", "Ctrl+Shift+E" ... in turn. `wait=False` suits a key that blocks the program."""
        for chord in chords:
            strokes = self._strokes(chord)
            self._strike(strokes, strokes[0][0], wait)

    @contextlib.contextmanager
    def holding(self, chord):
        """Holds a chord down while the body runs, as a hand does that waits for what a hotkey brings up.

        Pressed and released at once, the releases of a hotkey that shows or hides the window reach whichever window
        was in front before the program moved it, and the one in front afterwards would still think them held.
        """
        strokes = self._strokes(chord)
        self._send(strokes)
        try:
            yield
        finally:
            self._send(_releases(strokes))

    def held(self, name):
        """Whether the desktop takes the key for held down."""
        return bool(self._hands.user32.GetAsyncKeyState(KEYS[name]) & 0x8000)

    def _strokes(self, chord):
        scan_code = self._hands.user32.MapVirtualKeyW
        keys = [KEYS[name] for name in chord.split("+")]
        return [(key, scan_code(key, 0), EXTENDED * (key in EXTENDED_KEYS)) for key in keys]

    def type(self, text):
        """Types any text into the focused control."""
        for (unit,) in struct.iter_unpack("H", text.encode("utf-16-le")):
            self._strike([(0, unit, UNICODE)], VK_PACKET, True)

    def _strike(self, strokes, last_released, wait):
        user = self._hands.user32
        front = user.GetForegroundWindow()
        thread = user.GetWindowThreadProcessId(front, None) if wait and front != user.GetDesktopWindow() else 0
        with until_reached(self._hands, thread, last_released) as key:
            self._send(strokes + _releases(strokes))
        if key.reached and self._catch_up:
            self._catch_up(thread)

    def _send(self, events):
        inputs = b"".join(struct.pack("I4xHHI24x", 1, *event) for event in events)
        self._hands.user32.SendInput(len(events), inputs, len(inputs) // len(events))
