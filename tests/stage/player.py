"""One copy of the shipped program in a folder of its own, and the process that runs it."""
import contextlib
import shutil
import sqlite3
import struct
import subprocess
import time
from pathlib import Path

from .hands import Buffer, CallFailed
from .ini import read_ini, update_ini
from .menus import read_menu
from .paths import DIST, PROGRAMS
from .processes import cpu_seconds, status_field
from .waiting import TIMEOUT, matches, wait_until
from .windows import WM_CLOSE, WM_NULL

DIALOG, POPUP_MENU, MN_GETHMENU = "#32770", "#32768", 0x1E1
# A little more than the time in which the program adds handed-over files to its own.
START_UP_SECONDS = 0.35
# Wine reports narrow debugger output on the channel "debugstr", and wide output among the warnings of "seh".
ENVIRONMENT = {"WINEDEBUG": "-all,warn+debugstr,err+module,err+seh,warn+seh",
               "LD_PRELOAD": str(PROGRAMS / "show_gl_children.so")}


class Player:
    def __init__(self, stage, folder):
        self.stage = stage
        self.folder = folder
        self.speech = stage.speech
        self.process = self.process_id = self.window = None
        self.ready_at = 0.0
        self._output = folder.with_name(f"{folder.name}-{id(self)}.txt")
        self._output.touch()
        if not folder.exists():
            shutil.copytree(DIST, folder, ignore=shutil.ignore_patterns("Lirabel.ini", "Lirabel.db*"))
        stage.players.append(self)

    # Life

    def start(self, *arguments, ini=None, cwd=None, env=None, wait=True):
        """Starts the program with those arguments (Paths or texts), after merging `ini` into its settings.

        Returns once the main window is shown and idle. Use `wait=False` when a message box comes first, or no window.
        """
        assert not self.running
        if ini:
            update_ini(self.ini_path, ini)
        before = self._instances()
        self.window = self.process_id = None
        with open(self._output, "a") as output:
            self.process = self.stage.wine.start(self.folder / "Lirabel.exe", *arguments, cwd=cwd or self.folder.parent,
                                                 env=ENVIRONMENT | (env or {}),
                                                 stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        wait_until(lambda: not self.running or self._identify(before), "the program to start")
        return self.wait_ready() if wait else self

    def _instances(self):
        return {process for process, name in self.stage.desktop.processes.items() if name == "Lirabel.exe"}

    def _identify(self, earlier_instances):
        self.process_id = min(self._instances() - earlier_instances, default=None)
        return self.process_id

    def wait_ready(self):
        self.window = self._wait(lambda: next(iter(self._visible("lirabelwindow")), None), "the main window")
        self.window.post(WM_NULL)
        self.ready_at = time.monotonic()
        return self

    def start_another(self, *arguments, **options):
        """Starts the same copy again beside this one, without waiting for a window; returns its Player.

        Files handed over in the first START_UP_SECONDS after this window appeared would join its playlist instead of
        replacing it, so that time is waited out first.
        """
        time.sleep(max(0.0, self.ready_at + START_UP_SECONDS - time.monotonic()))
        return Player(self.stage, self.folder).start(*arguments, wait=False, **options)

    @property
    def running(self):
        return self.process is not None and self.process.poll() is None

    def exit(self):
        """Closes the main window, as the close box does; the program must end with code 0."""
        for window in self._own("lirabelwindow"):
            window.post(WM_CLOSE, wait=False)
        self.wait_exit()

    def wait_exit(self, code=0):
        wait_until(lambda: not self.running, lambda: f"the program to end; it shows {self.dialogs}")
        process, self.process = self.process, None
        assert process.returncode == code, f"the program ended with code {process.returncode}"
        self.assert_no_fault()

    def assert_no_fault(self):
        """Wine swallows a fault inside a window procedure that would end the program on Windows."""
        assert "ignoring exception" not in self.output, "the program crashed in a window procedure"

    def restart(self, *arguments, **options):
        self.exit()
        return self.start(*arguments, **options)

    def kill(self):
        if self.process:
            self.process.kill()
            self.process.wait()
            self.process = None
            wait_until(lambda: self.process_id not in self._instances(), "Windows to notice the end")

    def _wait(self, condition, what, timeout=TIMEOUT):
        """Like wait_until, but gives up at once when the program has ended."""
        def check():
            assert self.running, f"the program has ended while the test waits for {what}"
            return condition()

        return wait_until(check, lambda: f"{what}; the program shows {self.dialogs}", timeout)

    # Input

    def press(self, *chords, wait=True):
        self.stage.desktop.keyboard.press(*chords, wait=wait)

    def holding(self, chord):
        return self.stage.desktop.keyboard.holding(chord)

    def held(self, name):
        return self.stage.desktop.keyboard.held(name)

    def type(self, text):
        self.stage.desktop.keyboard.type(text)

    def command(self, command, lparam=0, wait=True):
        """Posts a command, by number or name ("IDM_OPTIONS"), to the main window."""
        self.window.command(command, lparam, wait)

    def hear(self, chord, *expected):
        """Presses a key and returns what is said next, or waits for the `expected` text as `speech.wait` does."""
        self.speech.skip()
        self.press(chord)
        return self.speech.wait(*expected)

    # Windows

    title = property(lambda self: self.window.text)
    menu = property(lambda self: self.window.menu)
    status = property(lambda self: self.window.find("msctls_statusbar32").parts)
    dialogs = property(lambda self: self._visible(DIALOG), doc="Open dialogs and message boxes, the front one first.")

    def _own(self, kind):
        return [window for window in self.stage.desktop.windows_of(kind) if window.process_id == self.process_id]

    def _visible(self, kind):
        return [window for window in self._own(kind) if window.visible]

    def dialog(self, title=lambda title: True, timeout=TIMEOUT):
        """Waits for a dialog or message box that takes input, with that title (text, pattern or predicate) if given."""
        def find():
            with contextlib.suppress(CallFailed):  # One may close while it is read.
                return next((dialog for dialog in self.dialogs if dialog.enabled and matches(dialog.text, title)), None)

        dialog = self._wait(find, "a dialog" if callable(title) else f"the dialog {title!r}", timeout)
        dialog.post(WM_NULL)
        return dialog

    def open(self, chord, *title):
        """Presses a key and returns the dialog that it opens."""
        self.press(chord)
        return self.dialog(*title)

    def dismiss(self, *title, button="IDOK"):
        """Waits for a message box, answers it, and returns its text."""
        box = self.dialog(*title)
        message = box.message
        buttons = [child for child in box.children if child.kind == "button" and child.visible]
        box.answer(buttons[0].id if len(buttons) == 1 else button)
        return message

    popups = property(lambda self: self._visible(POPUP_MENU), doc="The windows of the open menus, the innermost first.")

    def popup_menu(self, timeout=TIMEOUT):
        """Waits for an open menu and returns its items."""
        popup = self._wait(lambda: self.popups, "a menu", timeout)[0]
        return read_menu(popup, popup.send(MN_GETHMENU))

    def pick(self, *captions):
        """Walks the open menu, and its submenus, to those captions by keys."""
        for caption in captions:
            popup = self._wait(lambda: self.popups, "a menu")[0]
            handle = popup.send(MN_GETHMENU)
            menu = read_menu(popup, handle)
            position, by_position, highlighted = menu.index(menu[caption]), 0x400, 0x80
            for _ in menu:
                if not popup.inside("user32").GetMenuState(handle, position, by_position) & highlighted:
                    self.press("Down")
            self.press("Enter")

    # Files

    @property
    def data_folder(self):
        installed = (self.folder / "installed.txt").exists()
        return self.stage.wine.user_folder / "AppData/Roaming/Lirabel" if installed else self.folder

    local_folder = property(lambda self: self.stage.wine.user_folder / "AppData/Local/Lirabel")
    ini_path = property(lambda self: self.data_folder / "Lirabel.ini")
    database_path = property(lambda self: self.data_folder / "Lirabel.db")
    ini = property(lambda self: read_ini(self.ini_path))
    log = property(lambda self: (self.local_folder / "lirabel.log").read_text())
    output = property(lambda self: self._output.read_text(errors="replace"), doc="Debugger output and Wine's errors.")

    def sql(self, statement, *parameters):
        """Runs a statement on the database and returns its rows.

        Wine's file locks and the host's do not meet, so while the program runs this sees a copy, and cannot write.
        """
        path = self.database_path
        if self.running:
            path = self.folder.with_name("snapshot.db")
            for suffix in ("-shm", "-wal", ""):
                Path(f"{path}{suffix}").unlink(missing_ok=True)
            for suffix in ("-wal", ""):
                with contextlib.suppress(FileNotFoundError):
                    shutil.copyfile(f"{self.database_path}{suffix}", f"{path}{suffix}")
        with contextlib.closing(sqlite3.connect(path, isolation_level=None)) as database:
            database.execute(f"PRAGMA query_only = {self.running}")
            return database.execute(statement, parameters).fetchall()

    # Resources

    threads = property(lambda self: status_field(self.process, "Threads"))
    memory = property(lambda self: status_field(self.process, "VmRSS") * 1024, doc="Resident bytes.")
    cpu_seconds = property(lambda self: cpu_seconds(self.process))

    @property
    def handles(self):
        """The open kernel handles."""
        table, system_handles, entry = Buffer(1 << 20), 16, "I2xH16x"
        assert self.stage.desktop.hands.ntdll.NtQuerySystemInformation(system_handles, table, table.size, None) == 0
        entries = table.data[8:8 + table.unpack("I")[0] * struct.calcsize(entry)]
        return [handle for owner, handle in struct.iter_unpack(entry, entries) if owner == self.process_id]
