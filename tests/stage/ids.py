"""The program's command, control and timer ids by name, read from its own headers."""
import functools
import re

from .paths import ROOT

STANDARD = {"IDOK": 1, "IDCANCEL": 2, "IDYES": 6, "IDNO": 7}


@functools.cache
def _ids():
    headers = "".join(path.read_text() for path in (ROOT / "src/resources").rglob("*.h"))
    return STANDARD | {name: int(value, 0) for name, value in re.findall(r"#define ((?:ID|TIMER_)\w+)\s+(\d\w*)", headers)}


def names_starting(prefix):
    return sorted(name for name in _ids() if name.startswith(prefix))


def is_id(name):
    return isinstance(name, int) or bool(re.fullmatch(r"ID[A-Z0-9_]{2,}", name))


def id_of(name):
    """The number of "IDM_SHUFFLE" or "IDOK"; a number stays as it is."""
    return name if isinstance(name, int) else _ids()[name]
