"""What the monkey does. A move is one command, key or choice; it returns a few words for the trail, or None."""
import shutil

from stage import Buffer, id_of, win_path
from stage.hands import wide
from stage.ids import names_starting
from stage.windows import BM_CLICK, ROW_MESSAGES, WM_CLOSE, WM_COMMAND

WM_COPYDATA, WM_TIMER, WM_TRAY_ICON, WM_RBUTTONUP = 0x4A, 0x113, 0x40A, 0x205

# Each opens a window or a menu, so only the main window's own keys and menus can ask for it.
OPENERS = ["IDM_OPTIONS", "IDM_OPEN_URL", "IDM_YOUTUBE", "IDM_RADIO", "IDM_SCHEDULE", "IDM_PLAYLIST", "IDM_PODCASTS",
           "IDM_BOOKMARKS", "IDM_SONG_HISTORY", "IDM_JUMP_TO_TIME", "IDM_ADD_STREAM_TO_FAVORITES", "IDM_PRESET_MENU",
           "IDM_PRESET_SAVE", "IDM_SHOW_TAG_FIRST", "IDM_DEVICE_MENU"]
RARE_OPENERS = ["IDM_OPEN_FILE", "IDM_ADD_FOLDER", "IDM_LOAD_SUBTITLE", "IDM_LOADED_PLUGINS", "IDM_CHECK_UPDATES",
                "IDM_TEST_YOUTUBE", "IDM_CLEAR_YOUTUBE_CACHE", "IDM_AUDIT_LAYOUT"]
HOTKEY_OPENERS = ["IDM_YOUTUBE", "IDM_DEVICE_MENU"]
# They end the program or start another.
NEVER = ["IDM_EXIT", "IDM_TRAY_EXIT", "IDM_README"]
# Every other command, so that a new one is tried without being named here.
COMMANDS = [name for name in names_starting("IDM_") if name not in OPENERS + RARE_OPENERS + NEVER]
TRANSPORT = ["IDM_PLAY", "IDM_PLAY_PAUSE", "IDM_NEXT", "IDM_PREVIOUS", "IDM_SEEK_FORWARD", "IDM_SEEK_BACKWARD",
             "IDM_NEXT_EFFECT", "IDM_EFFECT_UP", "IDM_EFFECT_DOWN", "IDM_TOGGLE_RECORDING"]

DIALOG_KEYS = [*["Tab", "Down", "Enter"] * 4, "Shift+Tab", "Up", "Left", "Right", "Home", "End", "Space", "Delete",
               "F2", "Alt+Up", "Alt+Down", "Ctrl+Up", "Ctrl+Down", "Shift+Down", "Ctrl+A", "Ctrl+C", "Ctrl+V",
               "Ctrl+Tab", "Backspace", "Escape", "A", "1"]
MENU_KEYS = ["Down", "Down", "Up", "Right", "Enter", "Escape"]
TEXTS = ["", "jazz", "0", "-1", "1:05", "99999999999999999999", "nan", "%s%n{}", "é[🎷]=\"'", "x" * 5000]


class Moves:
    def __init__(self, player, files, servers, random):
        self._player, self._files, self._servers, self._random = player, files, servers, random
        self._desktop = player.stage.desktop
        self._pick = random.choice
        self.file_dialogs = set()

    def any(self):
        """One of the moves that could happen with what is on the screen now."""
        if self._player.popups:
            choices = {self.press_in_menu: 10, self.command: 3, self.forward_files: 1, self.fire_timer: 1}
        elif not (dialog := self.front_dialog()) or self._random.random() < 0.3 and self._player.window.enabled:
            choices = {self.command: 45, self.transport: 30, self.forward_files: 7, self.forward_playlist: 3,
                       self.open_dialog: 4, self.spoil_file: 3, self.open_url: 2, self.switch_device: 1,
                       self.switch_algorithm: 0.5, self.fire_timer: 1, self.open_menu: 0.5, self.pull_plug: 0.2,
                       self.delete_downloads: 0.1}
        elif self._is_file_dialog(dialog):
            choices = {self.answer_file_dialog: 3, self.transport: 1}
        else:
            choices = {self.press_in_dialog: 40, self.work_control: 35, self.cancel_dialog: 3, self.command: 8,
                       self.transport: 8, self.forward_files: 2, self.forward_playlist: 1, self.fire_timer: 1,
                       self.open_by_hotkey: 0.5}
        return self._random.choices(list(choices), choices.values())[0]

    def front_dialog(self):
        return next((dialog for dialog in self._player.dialogs if dialog.enabled), None)

    # The main window

    def post(self, name):
        command = id_of(name) + (self._random.randrange(3) if name.endswith("_FIRST") else 0)
        self._player.command(command, wait=False)
        return name

    def command(self):
        return self.post(self._pick(COMMANDS))

    def transport(self):
        return self.post(self._pick(TRANSPORT))

    def switch_device(self):
        return self.post("IDM_DEVICE_FIRST")

    def open_dialog(self):
        return self.post(self._pick(RARE_OPENERS if self._random.random() < 0.1 else OPENERS))

    def open_by_hotkey(self):
        return self.post(self._pick(HOTKEY_OPENERS))

    def open_menu(self):
        """That of the tray icon, or that of the video."""
        self._player.window.post(*self._pick([(WM_TRAY_ICON, 0, WM_RBUTTONUP), (WM_RBUTTONUP,)]), wait=False)

    def fire_timer(self):
        name = self._pick(names_starting("TIMER_"))
        self._player.window.post(WM_TIMER, id_of(name), wait=False)
        return name

    def forward(self, *paths):
        """As a second start of the program does."""
        hands = self._desktop.hands
        for path in paths:
            text = wide(win_path(path))
            address = hands.oleaut32.SysAllocString(text, pointer=True)
            hands.user32.SendMessageTimeoutW(self._player.window.handle, WM_COPYDATA, 0,
                                             Buffer.of("QI4xQ", 1, len(text), address), 0, 60000, None)
            hands.oleaut32.SysFreeString(address)
        self._player.window.post(WM_TIMER, id_of("TIMER_BATCH_OPEN"), wait=False)
        return " ".join(str(path.relative_to(self._files.folder)) for path in paths)

    def forward_files(self):
        return self.forward(*(self._files.pick() for _ in range(self._pick([1, 2, 5]))))

    def forward_playlist(self):
        entries = [self._pick([self._pick_url(), win_path(self._files.pick())]) for _ in range(self._pick([1, 2, 4]))]
        self.forward(self._files.write_playlist(entries))
        return " ".join(entries)

    def open_url(self, url=None):
        url = url or self._pick_url()
        self._fill_in("IDM_OPEN_URL", "IDC_URL", lambda field: setattr(field, "text", url))
        return url

    def open_mute_server(self):
        self._servers.stays_mute = True
        return self.open_url(self._servers.mute)

    def switch_algorithm(self):
        algorithm = self._random.randrange(3)
        self._fill_in("IDM_OPTIONS", "IDC_TEMPO_ALGORITHM", lambda field: field.select(algorithm))
        return algorithm

    def _fill_in(self, command, control, change):
        self._player.command(command)
        dialog = self.front_dialog()
        # A message box may have come up in its place.
        if handle := dialog and self._desktop.hands.user32.GetDlgItem(dialog.handle, id_of(control)):
            change(self._desktop.window(handle))
            dialog.command("IDOK", wait=False)

    def _pick_url(self):
        return self._pick(self._servers.video_links if self._random.random() < 0.1 else self._servers.streams)

    # The world

    def spoil_file(self):
        self._files.spoil_one()

    def pull_plug(self):
        """Brings back the devices that are gone, and mostly takes one or both away."""
        sound = self._player.stage.sound
        devices = self._pick([[], [], [], ["Speakers"], ["Headphones"], ["Speakers", "Headphones"]])
        sound.reset()
        for device in devices:
            sound.unplug(device)
        return devices

    def delete_downloads(self):
        for folder in ("Downloads", "Music"):
            shutil.rmtree(self._player.stage.wine.user_folder / folder, ignore_errors=True)

    # Dialogs and menus

    def press_in_menu(self):
        key = self._pick(MENU_KEYS)
        # The last item of the tray's menu is Exit.
        if key == "Enter" and any(item.id == id_of("IDM_TRAY_EXIT") for item in self._player.popup_menu(timeout=0)):
            key = "Escape"
        self._player.press(key)
        return key

    def press_in_dialog(self):
        key, dialog = self._pick(DIALOG_KEYS), self.front_dialog()
        if dialog and not self._is_file_dialog(dialog):
            words = f"{key} in {dialog}"
            if self._desktop.foreground != dialog:
                dialog.activate()
            self._player.press(key)
            return words

    def work_control(self):
        """One of the controls that Tab leads to."""
        dialog = self.front_dialog()
        if not dialog or self._is_file_dialog(dialog):
            return None
        user = self._desktop.hands.user32
        handle = user.GetNextDlgTabItem(dialog.handle, dialog.inside("user32").GetFocus(), False)
        for _ in range(self._random.randrange(10)):
            handle = user.GetNextDlgTabItem(dialog.handle, handle, False)
        control = self._desktop.window(handle)
        if control and control.id != id_of("IDCANCEL"):
            return f"{control} in {dialog}: {self._work(control)!r:.60}"

    def _work(self, control):
        kind = control.kind
        control.set_focus()
        if kind == "button":
            control.post(BM_CLICK, wait=False)
        elif kind == "edit":
            # No path of this machine: it could end up, shortened, as the folder for recordings.
            control.text = text = self._pick([self._pick(TEXTS), self._pick(self._servers.feeds), self._pick_url()])
            return text
        elif (kind in ROW_MESSAGES or kind == "systabcontrol32") and (count := control.count):
            control.select(row := self._random.randrange(count))
            return row

    def answer_file_dialog(self):
        """Only ever with a file of the monkey's own: a key could delete or overwrite any file of this machine."""
        dialog = self.front_dialog()
        if dialog not in self.file_dialogs or self._random.random() < 0.3:
            return self.cancel_dialog()
        dialog.choose(path := self._files.pick_expendable())
        return path.name

    def cancel_dialog(self):
        if dialog := self.front_dialog():
            name = repr(dialog)
            refuse = self._desktop.hands.user32.GetDlgItem(dialog.handle, id_of("IDNO"))
            dialog.post(*((WM_COMMAND, id_of("IDNO")) if refuse else (WM_CLOSE,)))
            return name

    def cancel_menu(self):
        self._player.window.inside("user32").EndMenu()

    def _is_file_dialog(self, dialog):
        def has(kind):
            return self._desktop.hands.user32.FindWindowExW(dialog.handle, None, kind, None)

        if has("SHELLDLL_DefView"):
            self.file_dialogs.add(dialog)
        return dialog in self.file_dialogs or has("SysTreeView32")
