"""What ./run does once the program is built."""
import contextlib
import os
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

from .display import Display
from .hands import Hands
from .keyboard import Keyboard, chord_named
from .paths import BUILD, DIST
from .sound import SoundServer
from .speech import Listener
from .waiting import wait_until
from .wine import Wine

EXAMPLES = "H, Space, Ctrl+O or Ctrl+Shift+P"


def _missing_services(parts):
    """Starts what this machine lacks; returns the variables that lead Wine to it."""
    variables = {}
    if not os.environ.get("DISPLAY"):
        variables["DISPLAY"] = parts.enter_context(contextlib.closing(Display())).name
        print(f"There is no display, so Lirabel runs on an invisible one, {variables['DISPLAY']}.")
        print(f"Type a key on a line of its own to press it, named as {EXAMPLES}.")
    if subprocess.run(["pactl", "info"], capture_output=True).returncode:
        folder = Path(parts.enter_context(tempfile.TemporaryDirectory()))
        variables["PULSE_SERVER"] = parts.enter_context(contextlib.closing(SoundServer(folder / "sound"))).address
        print(f"There is no sound server, so Lirabel plays to a silent one, {variables['PULSE_SERVER']}.")
    return variables


def _press_typed_keys(hands, listener, lines):
    """Nobody can press a key on an invisible display, so each line names one to press there."""
    keyboard, user = Keyboard(hands), hands.user32
    for line in map(str.strip, lines):
        if not line:
            continue
        chord = chord_named(line)
        if not chord:
            print(f"No key is named {line!r}: name one key or combination a line, such as {EXAMPLES}.")
            continue
        # A key pressed before the program has a window in front would be lost.
        wait_until(lambda: user.GetForegroundWindow() not in (0, user.GetDesktopWindow()), timeout=float("inf"))
        keyboard.press(chord)
        # Prints what the key made the program say before the answer to the next line.
        listener.skip()


def main(arguments):
    sys.stdout.reconfigure(line_buffering=True)
    with contextlib.ExitStack() as parts:
        services = _missing_services(parts)
        wine = Wine(BUILD / "run-prefix", **services)
        listener = Listener(wine, on_said=lambda text: print(f"Speech: {text}"))
        # A second ./run only hands its files to the first, whose listener holds the endpoint.
        with contextlib.suppress(AssertionError):
            listener.start()
        parts.callback(listener.quit)
        if "DISPLAY" in services:
            # Its process ends with this one's, as its input ends.
            threading.Thread(target=_press_typed_keys, args=[Hands(wine), listener, sys.stdin], daemon=True).start()
        files = [Path(argument) if os.path.exists(argument) else argument for argument in arguments]
        program = wine.start(DIST / "Lirabel.exe", *files)
        print("Lirabel is running. Ctrl+C closes it.")
        try:
            return program.wait()
        except KeyboardInterrupt:
            # Asks the window to close, so that the settings are saved.
            wine.run("taskkill", "/im", "Lirabel.exe")
            return program.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
