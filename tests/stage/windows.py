"""Windows and controls, read and worked from outside."""
import re
import struct
import time
from typing import NamedTuple

from .hands import Buffer
from .ids import id_of, is_id
from .keyboard import PROBE_MARK, WM_NULL, until_reached
from .menus import plain, read_menu
from .paths import win_path
from .waiting import matches, wait_until

WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_CLOSE, WM_NEXTDLGCTL = 0x0C, 0x0D, 0x0E, 0x10, 0x28
WM_COMMAND, BM_GETCHECK, BM_CLICK, LB_SETSEL, LB_GETSEL, LB_SETCARETINDEX = 0x111, 0xF0, 0xF5, 0x185, 0x187, 0x19E
SB_GETPARTS, SB_GETTEXT, TEXT_ONLY = 0x406, 0x40D, 1
TVM_EXPAND, TVM_GETNEXTITEM, TVM_SELECTITEM, TVM_GETITEM = 0x1102, 0x110A, 0x110B, 0x113E
TCM_GETITEMCOUNT, TCM_GETCURSEL, TCM_SETCURFOCUS, TCM_GETITEM = 0x1304, 0x130B, 0x1330, 0x133C
GW_NEXT, GW_OWNER, GW_CHILD = 2, 4, 5


class RowMessages(NamedTuple):
    count: int
    length: int
    text: int
    selection: int
    select: int
    changed: int


ROW_MESSAGES = {"listbox": RowMessages(0x18B, 0x18A, 0x189, 0x188, 0x186, 1),
                "combobox": RowMessages(0x146, 0x149, 0x148, 0x147, 0x14E, 1)}


class Rect(NamedTuple):
    left: int
    top: int
    right: int
    bottom: int

    width = property(lambda self: self.right - self.left)
    height = property(lambda self: self.bottom - self.top)
    size = property(lambda self: (self.width, self.height))
    center = property(lambda self: ((self.left + self.right) // 2, (self.top + self.bottom) // 2))

    def contains(self, other):
        return (self.left <= other.left and self.top <= other.top
                and other.right <= self.right and other.bottom <= self.bottom)

    def overlaps(self, other):
        return (self.left < other.right and other.left < self.right
                and self.top < other.bottom and other.top < self.bottom)


class Window:
    def __init__(self, desktop, handle):
        self.desktop = desktop
        self.handle = handle
        self._user = desktop.hands.user32

    def __eq__(self, other):
        return isinstance(other, Window) and self.handle == other.handle

    def __hash__(self):
        return self.handle

    def __repr__(self):
        caption = Buffer(160)
        self._user.InternalGetWindowText(self.handle, caption, 80)
        return f"<{self.kind} {self.id} {caption.text!r}>"

    # Messages

    def inside(self, library):
        """A library whose calls run in this window's own thread."""
        return self.desktop.hands.inside(self.handle, library)

    def send(self, message, wparam=0, lparam=0):
        """Sends from inside the window's process, so text and Buffers work with any message."""
        return self.inside("user32").SendMessageW(self.handle, message, wparam, lparam)

    def post(self, message, wparam=0, lparam=0, wait=True):
        """Posts, and waits until the message has been dealt with or has opened a dialog."""
        thread = self._user.GetWindowThreadProcessId(self.handle, None)
        assert self._user.PostMessageW(self.handle, message, wparam, lparam), "the window is gone"
        if wait:
            self._catch_up(thread)
            # This mark comes after what the message has posted in its turn, such as speech.
            self.desktop.catch_up(thread)

    def answers(self, seconds):
        """Whether the window's thread gets through what has been posted to it within so long."""
        return self._catch_up(self._user.GetWindowThreadProcessId(self.handle, None), seconds * 1000)

    def _catch_up(self, thread, *milliseconds):
        with until_reached(self.desktop.hands, thread, 0, *milliseconds) as mark:
            self._user.PostThreadMessageW(thread, WM_NULL, PROBE_MARK, 0)
        return mark.reached

    def command(self, command, lparam=0, wait=True):
        self.post(WM_COMMAND, id_of(command), lparam, wait)

    # Any window

    exists = property(lambda self: bool(self._user.IsWindow(self.handle)))
    visible = property(lambda self: bool(self._user.IsWindowVisible(self.handle)))
    enabled = property(lambda self: bool(self._user.IsWindowEnabled(self.handle)))
    minimized = property(lambda self: bool(self._user.IsIconic(self.handle)))
    id = property(lambda self: self._user.GetDlgCtrlID(self.handle))
    style = property(lambda self: self._user.GetWindowLongW(self.handle, -16) & 0xFFFFFFFF)
    parent = property(lambda self: self.desktop.window(self._user.GetParent(self.handle)))
    owner = property(lambda self: self.desktop.window(self._user.GetWindow(self.handle, GW_OWNER)))

    @property
    def kind(self):
        """The window class in lower case: "button", "edit", "listbox", "#32770" ..."""
        name = Buffer(128)
        self._user.GetClassNameW(self.handle, name, 64)
        return name.text.lower()

    @property
    def process_id(self):
        process = Buffer.of("I")
        self._user.GetWindowThreadProcessId(self.handle, process)
        return process.unpack("I")[0]

    @property
    def text(self):
        length = self.send(WM_GETTEXTLENGTH) + 1
        text = Buffer(2 * length)
        self.send(WM_GETTEXT, length, text)
        return text.text

    @text.setter
    def text(self, text):
        self.send(WM_SETTEXT, 0, win_path(text))

    @property
    def rect(self):
        """In screen pixels, as is `client_rect`."""
        rect = Buffer.of("4i")
        self._user.GetWindowRect(self.handle, rect)
        return Rect(*rect.unpack("4i"))

    @property
    def client_rect(self):
        rect = Buffer.of("4i")
        self._user.GetClientRect(self.handle, rect)
        self._user.MapWindowPoints(self.handle, None, rect, 2)
        return Rect(*rect.unpack("4i"))

    @property
    def children(self):
        """In window order."""
        children = []
        handle = self._user.GetWindow(self.handle, GW_CHILD)
        while handle and Window(self.desktop, handle) not in children:
            children.append(Window(self.desktop, handle))
            handle = self._user.GetWindow(handle, GW_NEXT)
        return children

    @property
    def descendants(self):
        return [window for child in self.children for window in (child, *child.descendants)]

    def find(self, kind):
        """The first visible descendant of that class, or None."""
        return next((window for window in self.descendants if window.kind == kind.lower() and window.visible), None)

    def __getitem__(self, name):
        """A control by id (1001, "IDC_NAME", "IDOK") or by visible text without its "&"; a label gives its field."""
        controls = self.descendants
        if is_id(name):
            found = [control for control in controls if control.id == id_of(name)]
            found.sort(key=lambda control: (not control.visible, control.parent != self))
        else:
            controls = [control for control in controls if control.visible]
            found = [following if control.kind == "static" else control
                     for control, following in zip(controls, controls[1:] + controls[-1:])
                     if control.kind in ("static", "button") and plain(control.text) == plain(name)]
        assert found, f"no control {name!r} among {controls}"
        return found[0]

    def resize(self, width, height):
        no_move_or_order = 0x16
        self.inside("user32").SetWindowPos(self.handle, 0, 0, 0, width, height, no_move_or_order)

    def activate(self):
        self.inside("user32").SetForegroundWindow(self.handle)

    def close(self):
        self.post(WM_CLOSE)
        self.wait_closed()

    def wait_closed(self):
        wait_until(lambda: not self.exists, lambda: f"{self} to close")

    def screenshot(self, name=None):
        """The window as a PIL image; with a name it is also saved in build/screenshots/."""
        repaint_all_now = 0x581
        self.inside("user32").RedrawWindow(self.handle, None, None, repaint_all_now)
        # Wine copies what was painted to the display when the program is next idle.
        self.post(WM_NULL)
        time.sleep(0.06)
        return self.desktop.screenshot(name, self.rect)

    # Top-level windows

    @property
    def menu(self):
        return read_menu(self, self._user.GetMenu(self.handle))

    @property
    def focus(self):
        """The control that has the keyboard focus in this window's thread, or None."""
        return self.desktop.window(self.inside("user32").GetFocus())

    @property
    def message(self):
        """The text of a message box."""
        return "\n".join(text for child in self.children if child.kind == "static" and (text := child.text))

    def answer(self, button="IDOK"):
        """Clicks a button that closes this dialog or message box."""
        self[button].click()
        self.wait_closed()

    def choose(self, *paths):
        """Answers a common open, save or folder dialog."""
        if self.find("SysTreeView32") and not self.find("SHELLDLL_DefView"):
            self.find("SysTreeView32")._select_in_tree(["My Computer", re.compile("Z:"), *paths[0].parts[1:]])
        elif len(paths) == 1:
            self.find("edit").text = paths[0]
        else:
            self.find("edit").text = paths[0].parent
            self["IDOK"].click()
            self.find("edit").text = " ".join(f'"{path.name}"' for path in paths)
        self["IDOK"].click()

    # Controls

    def click(self):
        assert self.visible and self.enabled, f"{self} cannot be clicked"
        self.post(BM_CLICK)

    def set_focus(self):
        root = Window(self.desktop, self._user.GetAncestor(self.handle, 2))
        root.send(WM_NEXTDLGCTL, self.handle, True)

    @property
    def checked(self):
        return self.send(BM_GETCHECK) == 1

    @checked.setter
    def checked(self, checked):
        if self.checked != checked:
            self.click()

    @property
    def count(self):
        """The number of rows of a list, a combo box or a tab control."""
        return self.send(TCM_GETITEMCOUNT if self._is_tabs else ROW_MESSAGES[self.kind].count)

    def row(self, index):
        if self._is_tabs:
            return self._item_text(TCM_GETITEM, index, lambda *text: struct.pack("3IQi12x", TEXT_ONLY, 0, 0, *text))
        messages = ROW_MESSAGES[self.kind]
        text = Buffer(2 * max(self.send(messages.length, index), 0) + 2)
        self.send(messages.text, index, text)
        return text.text

    @property
    def rows(self):
        return [self.row(index) for index in range(self.count)]

    @property
    def selection(self):
        """The index of the selected row or page (in a multiple-selection list, the focused row); -1 for none."""
        return self.send(TCM_GETCURSEL if self._is_tabs else ROW_MESSAGES[self.kind].selection)

    @property
    def selected_rows(self):
        """The indexes of all the selected rows of a list."""
        return [index for index in range(self.count) if self.send(LB_GETSEL, index) > 0]

    def select(self, row):
        """Selects a row or page, by index or text, and tells the dialog as a user's choice would."""
        if not isinstance(row, int):
            rows = self.rows
            found = [index for index, text in enumerate(rows) if matches(text, row)]
            assert found, f"no row {row!r} in {rows}"
            row = found[0]
        if self._is_tabs:
            self.set_focus()
            self.send(TCM_SETCURFOCUS, row)
            return
        messages = ROW_MESSAGES[self.kind]
        multiple_selection = 0x808
        if self.kind == "listbox" and self.style & multiple_selection:
            self.send(LB_SETSEL, False, -1)
            self.send(LB_SETSEL, True, row)
            self.send(LB_SETCARETINDEX, row)
        else:
            self.send(messages.select, row)
        self.parent.post(WM_COMMAND, messages.changed << 16 | self.id & 0xFFFF, self.handle)

    @property
    def parts(self):
        """The texts of a status bar."""
        texts = [Buffer(2048) for _ in range(self.send(SB_GETPARTS))]
        for index, text in enumerate(texts):
            self.send(SB_GETTEXT, index, text)
        return [text.text for text in texts]

    _is_tabs = property(lambda self: self.kind == "systabcontrol32")

    def _item_text(self, message, wparam, item):
        """For the messages that take a structure with a pointer in it: `item(address, length)` packs that structure."""
        kernel, text, zeroed = self.inside("kernel32"), Buffer(1024), 0x40
        address = kernel.LocalAlloc(zeroed, text.size, pointer=True)
        self.send(message, wparam, item(address, text.size // 2))
        kernel.RtlMoveMemory(text, address, text.size)
        kernel.LocalFree(address)
        return text.text

    def _select_in_tree(self, names):
        """Opens the tree from its root along the items with those names."""
        def related(item, relation):
            return self.inside("user32").SendMessageW(self.handle, TVM_GETNEXTITEM, relation, item, pointer=True)

        def text_of(item):
            return self._item_text(TVM_GETITEM, 0, lambda *text: struct.pack("IQIIQi20x", TEXT_ONLY, item, 0, 0, *text))

        root, following, expand, first_child, caret = 0, 1, 2, 4, 9
        item = related(0, root)
        for name in names:
            self.send(TVM_EXPAND, expand, item)
            item = related(item, first_child)
            while item and not matches(text_of(item), name):
                item = related(item, following)
            assert item, f"no folder {name!r} in the tree"
        self.send(TVM_SELECTITEM, caret, item)
