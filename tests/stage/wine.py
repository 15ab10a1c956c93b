"""A private Wine prefix, cloned in a moment from a template that is made once and cached."""
import fcntl
import hashlib
import os
import shutil
import signal
import subprocess
import time
import warnings
from pathlib import Path

from .paths import CACHE, win_path
from .processes import spawn

# No debugger, so that a crash ends the process; no Mono, Gecko or menu entries on the host.
OVERRIDES = "winedbg.exe,mscoree,mshtml,winemenubuilder.exe=d"
# The code of a program that wineserver ended as it left, after it had done its work: seen once on a loaded machine.
# Its own code is then lost, so a caller accepts it only with proof from the program that it got to its end.
CUT_SHORT = -signal.SIGKILL
# This Wine has no preloader to keep free the addresses that it must have, and in a randomised address space its loader's
# heap lands on one of them about once in two thousand starts: the program then ends at once with code 1 and, with the
# usual trace channels off, says nothing ("failed to map the shared user data"). A fixed layout keeps them free.
FIXED_LAYOUT = ["setarch", "-R"]
USER_FOLDERS = ["AppData/Local", "AppData/Roaming", "Desktop", "Documents", "Downloads", "Music", "Pictures", "Temp",
                "Videos"]


def _layout():
    """The command prefix that fixes the address layout, or none where the system forbids it."""
    if subprocess.run([*FIXED_LAYOUT, "true"], capture_output=True).returncode == 0:
        return FIXED_LAYOUT
    warnings.warn("Address randomisation cannot be turned off here, so about one Wine start in two thousand fails")
    return []


def _template(env, layout):
    """Several runs may want it at once, so it is made under a lock."""
    version = subprocess.run(["wine", "--version"], env=env, capture_output=True, check=True).stdout
    template = CACHE / f"wine-{hashlib.sha256(version).hexdigest()[:12]}"
    CACHE.mkdir(parents=True, exist_ok=True)
    with open(CACHE / "wine.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (template / "complete").exists():
            shutil.rmtree(template, ignore_errors=True)
            env = dict(env, WINEPREFIX=template)
            env.pop("DISPLAY", None)
            for command in ([*layout, "wineboot", "--init"], ["wineserver", "--wait"]):
                subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            (template / "complete").touch()
    return template


def _is_server(process):
    try:
        return os.path.basename(os.readlink(f"/proc/{process}/exe")).startswith("wineserver")
    except OSError:
        return False


def _folder_of(process):
    try:
        return os.readlink(f"/proc/{process}/cwd")
    except OSError:
        return ""


class Wine:
    def __init__(self, prefix, **variables):
        self.prefix = prefix
        self.env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES=OVERRIDES,
                        LC_ALL="C.UTF-8", **variables)
        self._layout = _layout()
        template = _template(self.env, self._layout)
        if not prefix.exists():
            # The system folder is large and nobody writes to it, so all prefixes share it.
            shutil.copytree(template, prefix, symlinks=True,
                            ignore=lambda folder, _: ["windows"] if Path(folder).name == "drive_c" else [])
            (prefix / "drive_c/windows").symlink_to(template / "drive_c/windows")
        self.user_folder = next(path for path in (prefix / "drive_c/users").iterdir() if path.name != "Public")

    def clear_user_folders(self):
        for name in USER_FOLDERS:
            folder = self.user_folder / name
            # Wine links some of them to the real home folder.
            if folder.is_symlink():
                folder.unlink()
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir(parents=True, exist_ok=True)

    def start(self, program, *arguments, env=None, **options):
        """Starts a Windows program; `env` adds variables, and the other options are those of Popen."""
        return spawn([*self._layout, "wine", program, *map(win_path, arguments)], env={**self.env, **(env or {})},
                     **options)

    def converse(self, program):
        """Starts a program of the stage with a text pipe each way."""
        return self.start(program, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def run(self, program, *arguments, timeout=600, **options):
        """Runs a Windows console program to its end; returns its exit code and its output."""
        with self.start(program, *arguments, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                        **options) as process:
            try:
                output = process.communicate(timeout=timeout)[0]
            finally:
                process.kill()
        return process.returncode, output.decode(errors="replace").replace("\r\n", "\n")

    def host_path(self, path):
        """The Path of what a Windows program calls `path`."""
        return (self.prefix / "dosdevices" / path[:2].lower()).resolve() / path[3:].replace("\\", "/")

    def host_processes(self, name):
        """The host's ids of the processes of this prefix's programs with that file name."""
        def is_ours(process):
            try:
                command = Path(f"/proc/{process}/cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
                variables = Path(f"/proc/{process}/environ").read_bytes().split(b"\0")
            except OSError:
                return False
            return command.replace("\\", "/").rpartition("/")[2].lower() == name.lower() and \
                f"WINEPREFIX={self.prefix}".encode() in variables

        return [int(process) for process in os.listdir("/proc") if process.isdigit() and is_ours(process)]

    def hold_server(self, seconds):
        """Stops this prefix's server for so long, as it stops itself to save the registry: every call to it waits."""
        prefix = os.stat(self.prefix)
        # It works in its own folder, but in the prefix while it writes the registry there.
        folders = (f"/server-{prefix.st_dev:x}-{prefix.st_ino:x}", str(self.prefix.resolve()))
        server = next(int(name) for name in os.listdir("/proc") if name.isdigit() and _is_server(name)
                      and _folder_of(name).endswith(folders))
        os.kill(server, signal.SIGSTOP)
        try:
            time.sleep(seconds)
        finally:
            os.kill(server, signal.SIGCONT)

    def shut_down(self):
        """Ends every program of this prefix."""
        subprocess.run(["wineserver", "--kill"], env=self.env)
        subprocess.run(["wineserver", "--wait"], env=self.env)
