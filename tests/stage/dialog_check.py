"""The one check that every dialog goes through: can it be used by ear, and enlarged?"""
import itertools
import re

from .hands import Buffer
from .ids import id_of
from .waiting import wait_until

FIELDS = {"edit", "combobox", "listbox", "syslistview32", "systreeview32", "msctls_hotkey32", "msctls_trackbar32",
          "sysdatetimepick32"}
TABS = "systabcontrol32"
OPERABLE = {*FIELDS, TABS, "push", "check", "radio"}
WS_THICKFRAME, WM_GETFONT, BS_MULTILINE, SS_NOPREFIX, SS_ELLIPSIS = 0x40000, 0x31, 0x2000, 0x80, 0xC000
DT_WORDBREAK, DT_EXPANDTABS, DT_CALCRECT, DT_NOPREFIX = 0x10, 0x40, 0x400, 0x800
ES_MULTILINE, EM_GETRECT, LB_GETITEMHEIGHT, LVM_GETCOUNTPERPAGE, TVM_GETVISIBLECOUNT = 0x4, 0xB2, 0x1A1, 0x1028, 0x1110
BUTTON_ROLES = {2: "check", 3: "check", 4: "radio", 5: "check", 6: "check", 7: "group", 9: "radio"}
# The width that a control needs beside its text, in pixels at 100 %.
PADDING = {"label": 0, "push": 6, "check": 17, "radio": 17, "group": 14, "combobox": 22}


class Control:
    """What the checks need to know of a visible control, read once."""

    def __init__(self, window):
        self.window, self.kind, self.style, self.rect = window, window.kind, window.style, window.rect
        self.role = {"button": BUTTON_ROLES.get(self.style & 0xF, "push"), "static": "label"}.get(self.kind, self.kind)
        self.text = window.text if self.kind in ("button", "static") else ""

    def __repr__(self):
        return repr(self.window)

    @property
    def shown_rows(self):
        """How many rows of a list, or lines of a box of text, can be seen at once; None for other controls."""
        window = self.window
        if self.kind == "listbox":
            return window.client_rect.height / window.send(LB_GETITEMHEIGHT)
        if self.kind == "edit" and self.style & ES_MULTILINE:
            return _text_room(window)[1] / _measure(window, "Ag", 0, 0)[1]
        rows = {"syslistview32": LVM_GETCOUNTPERPAGE, "systreeview32": TVM_GETVISIBLECOUNT}.get(self.kind)
        return rows and window.send(rows)


def _controls(dialog):
    """In window order; a page that is a child dialog gives its own controls."""
    return [control for child in dialog.children if child.visible
            for control in (_controls(child) if child.kind == "#32770" else [Control(child)])]


def _measure(window, text, width, flags):
    """The size of `text` in the control's own font."""
    user, gdi = window.inside("user32"), window.inside("gdi32")
    context = gdi.CreateCompatibleDC(None, pointer=True)
    gdi.SelectObject(context, user.SendMessageW(window.handle, WM_GETFONT, 0, 0, pointer=True))
    rect = Buffer.of("4i", 0, 0, width, 0)
    user.DrawTextW(context, text, -1, rect, DT_CALCRECT | DT_EXPANDTABS | flags)
    gdi.DeleteDC(context)
    return rect.unpack("4i")[2:]


def _text_room(edit):
    """The width and height in which an edit field shows its text."""
    rect = Buffer.of("4i")
    edit.send(EM_GETRECT, 0, rect)
    left, top, right, bottom = rect.unpack("4i")
    return right - left, bottom - top


def _cut_field_text(combo):
    """The text in the field of a combo box that can be typed in."""
    edit = next(child for child in combo.window.children if child.kind == "edit")
    width, room = _measure(edit, edit.text, 0, DT_NOPREFIX)[0], _text_room(edit)[0]
    if width > room:
        yield f"text is cut: {edit.text!r} needs {width}, and the field of {combo} has {room}"


def _cut_texts(control, scale):
    if control.role == "combobox" and control.style & 3 == 2:
        yield from _cut_field_text(control)
        return
    if control.role not in PADDING or control.role == "label" and control.style & SS_ELLIPSIS:
        return
    texts, flags = [control.text], 0
    if control.role == "combobox":
        drop_down_list = control.style & 3 == 3
        texts, flags = control.window.rows[:40] if drop_down_list else [], DT_NOPREFIX
    elif control.role == "label":
        wraps = control.style & 0x1F <= 2
        flags = DT_WORDBREAK * wraps | DT_NOPREFIX * bool(control.style & SS_NOPREFIX)
    elif control.style & BS_MULTILINE:
        flags = DT_WORDBREAK
    room = control.rect.width - round(PADDING[control.role] * scale)
    for text in filter(None, texts):
        width, height = _measure(control.window, text, room, flags)
        if width > room or height > control.rect.height + 1:
            yield f"text is cut: {text!r} needs {width} by {height}, and {control} has {room} by {control.rect.height}"


def _layout_faults(dialog):
    controls, client = _controls(dialog), dialog.client_rect
    scale = dialog.inside("user32").GetDpiForWindow(dialog.handle) / 96
    for control in controls:
        yield from _cut_texts(control, scale)
        rows = control.shown_rows
        if rows is not None and rows < 2:
            yield f"{control} shows {rows:.1f} rows, fewer than two"
        if not client.contains(control.rect):
            yield f"{control} is outside the client area"
    for pair in itertools.combinations(controls, 2):
        framed = any(outer.role in ("group", TABS) and outer.rect.contains(inner.rect)
                     for outer, inner in (pair, pair[::-1]))
        if pair[0].rect.overlaps(pair[1].rect) and not framed:
            yield f"{pair[0]} overlaps {pair[1]}"


def _label_faults(controls, unlabelled):
    for before, control in zip([None, *controls], controls):
        labelled = before and before.role in ("label", "group") and before.text
        if control.role in FIELDS and not labelled and control.window.id not in unlabelled:
            yield f"{control} does not follow a label"


def _goes_back(earlier, later):
    """Reading goes right along a row, down, or up to the top of a further column."""
    if later.top >= earlier.bottom:
        return False
    return later.right <= earlier.left if later.bottom > earlier.top else later.left < earlier.right


def _tab_faults(dialog, controls):
    by_window = {control.window: control for control in controls}
    stops = []
    for _ in range(2 * len(controls) + 2):
        focus = dialog.focus
        if not focus or not focus.visible:
            yield f"the focus is on a hidden control, or none: {focus}"
            return
        control = by_window.get(focus) or by_window.get(focus.parent)
        if control in stops:
            stops = stops[stops.index(control):]
            break
        stops += [control] if control else []
        dialog.desktop.keyboard.press("Tab")

    # Tab stops once in a group of radio buttons; the arrows do the rest.
    for is_radio, run in itertools.groupby(controls, lambda control: control.role == "radio"):
        usable = [control for control in run if control.role in OPERABLE and control.window.enabled]
        if not (is_radio and set(usable) & set(stops)):
            yield from (f"Tab does not reach {control}" for control in usable if control not in stops)

    # A tab control surrounds its page, and is read where its tabs are.
    rects = [stop.rect._replace(bottom=stop.rect.top + 1) if stop.role == TABS else stop.rect for stop in stops]
    steps = [(stops[i - 1], stops[i]) for i in range(len(stops)) if _goes_back(rects[i - 1], rects[i])]
    if len(steps) > 1:  # Once round the dialog goes back once.
        yield "Tab is out of reading order: " + ", ".join(f"{earlier} to {later}" for earlier, later in steps)


def _each_page(dialog):
    tabs = dialog.find(TABS)
    if not tabs:
        yield ""
        return
    first = tabs.selection
    for page in range(tabs.count):
        tabs.select(page)
        yield f"-page{page + 1}"
    tabs.select(first)


def _each_size(dialog):
    yield ""
    if dialog.style & WS_THICKFRAME:
        width, height = dialog.rect.size
        for name, size in (("-minimum", (1, 1)), ("-enlarged", (width + 240, height + 180))):
            dialog.resize(*size)
            yield name
        dialog.resize(width, height)


def check_dialog(dialog, name, unlabelled=(), close=True):
    """Walks every page of an open dialog at its opening, minimum and an enlarged size, then closes it with Escape.

    Screenshots go to build/screenshots/NAME*.png. `unlabelled` lists the ids of fields that the caption itself names.
    """
    focus = dialog.focus
    faults = [] if focus and focus.visible else [f"{name}: it opens with the focus on a hidden control: {focus}"]
    for size in _each_size(dialog):
        for page in _each_page(dialog):
            dialog.screenshot(re.sub(r"[^\w.-]+", "-", name) + page + size)
            found = list(_layout_faults(dialog))
            if not size:
                controls = _controls(dialog)
                found += [*_label_faults(controls, [*map(id_of, unlabelled)]), *_tab_faults(dialog, controls)]
            faults += [f"{name}{page}{size}: {fault}" for fault in found]
    if close:
        dialog.desktop.keyboard.press("Escape")
        try:
            wait_until(lambda: not dialog.visible, timeout=5)
        except AssertionError:
            faults.append(f"{name}: Escape does not close it")
    assert not faults, "\n".join(faults)
