"""The shared dialog check passes a sound dialog, and reports each fault that it is there to find."""
import pytest

from stage import check_dialog, wait_until
from stage.paths import PROGRAMS

LABEL, FIELD, CHECK_BOX, TYPED_CHOICE, LIST, OK, CANCEL = 10, 11, 12, 14, 16, 1, 2
WS_TABSTOP, WS_THICKFRAME, NO_SIZE, NO_MOVE, NO_ORDER = 0x10000, 0x40000, 0x1, 0x2, 0x4


def place(control, after=0, x=0, y=0, flags=NO_SIZE | NO_ORDER):
    control.inside("user32").SetWindowPos(control.handle, after, x, y, 0, 0, flags)


def narrow(control, width=None, height=None):
    control.inside("user32").SetWindowPos(control.handle, 0, 0, 0, width or control.rect.width,
                                          height or control.rect.height, NO_MOVE | NO_ORDER)


def put_after(control, other):
    place(control, other.handle, flags=NO_SIZE | NO_MOVE)


def flip_style(window, style):
    window.inside("user32").SetWindowLongW(window.handle, -16, window.style ^ style)


def hide_with_the_focus(control):
    control.inside("user32").ShowWindow(control.handle, 0)
    control.inside("user32").SetFocus(control.handle)


FAULTS = {
    "cut: 'A rather long": lambda dialog: setattr(dialog[LABEL], "text", "A rather long label:"),
    "cut: 'Save everything": lambda dialog: setattr(dialog[OK], "text", "Save everything now"),
    "overlaps": lambda dialog: place(dialog[CHECK_BOX], x=100, y=15),
    r"cut: '\(Any\)' needs": lambda dialog: narrow(dialog[TYPED_CHOICE], width=40),
    r"shows 1\.\d rows, fewer than two": lambda dialog: narrow(dialog[LIST], height=24),
    "outside the client area": lambda dialog: place(dialog[CANCEL], x=280, y=80),
    "minimum: .* outside the client area": lambda dialog: flip_style(dialog, WS_THICKFRAME),
    "does not follow a label": lambda dialog: put_after(dialog[LABEL], dialog[FIELD]),
    "Tab does not reach": lambda dialog: flip_style(dialog[CHECK_BOX], WS_TABSTOP),
    "out of reading order": lambda dialog: put_after(dialog[OK], dialog[CANCEL]),
    "focus on a hidden control": lambda dialog: hide_with_the_focus(dialog[CHECK_BOX]),
    "Escape does not close": lambda dialog: dialog.inside("user32").EnableWindow(dialog[CANCEL].handle, False),
}


@pytest.fixture
def dialog(stage, desktop):
    process = stage.wine.start(PROGRAMS / "sample_dialog.exe")

    def shown():
        assert process.poll() is None, f"the sample dialog ended with code {process.returncode} before it was shown"
        return next((each for each in desktop.windows if each.kind == "#32770" and each.visible), None)

    return wait_until(shown, "the sample dialog to be shown")


def test_a_sound_dialog_passes(dialog):
    check_dialog(dialog, "sample")


@pytest.mark.parametrize("report", FAULTS)
def test_a_fault_is_reported(dialog, report):
    FAULTS[report](dialog)
    with pytest.raises(AssertionError, match=report):
        check_dialog(dialog, "sample-spoilt")
