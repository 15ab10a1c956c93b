"""What ./run does once the program is built."""
import contextlib
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from .display import Display
from .paths import BUILD, DIST
from .sound import SoundServer
from .speech import Listener
from .wine import Wine


def _missing_services(parts):
    """Starts what this machine lacks; returns the variables that lead Wine to it."""
    variables = {}
    if not os.environ.get("DISPLAY"):
        variables["DISPLAY"] = parts.enter_context(contextlib.closing(Display())).name
        print(f"There is no display, so Lirabel runs on an invisible one, {variables['DISPLAY']}.")
    if subprocess.run(["pactl", "info"], capture_output=True).returncode:
        folder = Path(parts.enter_context(tempfile.TemporaryDirectory()))
        variables["PULSE_SERVER"] = parts.enter_context(contextlib.closing(SoundServer(folder / "sound"))).address
        print(f"There is no sound server, so Lirabel plays to a silent one, {variables['PULSE_SERVER']}.")
    return variables


def main(arguments):
    sys.stdout.reconfigure(line_buffering=True)
    with contextlib.ExitStack() as parts:
        wine = Wine(BUILD / "run-prefix", **_missing_services(parts))
        listener = Listener(wine, on_said=lambda text: print(f"Speech: {text}"))
        # A second ./run only hands its files to the first, whose listener holds the endpoint.
        with contextlib.suppress(AssertionError):
            listener.start()
        parts.callback(listener.quit)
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
