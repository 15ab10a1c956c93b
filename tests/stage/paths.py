"""Where things are, and how Wine names them."""
import os
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build"
DIST = BUILD / "dist"
PROGRAMS = BUILD / "stage"
SCREENSHOTS = BUILD / "screenshots"
_USER_CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache")
CACHE = Path(os.environ.get("LIRABEL_CACHE") or _USER_CACHE / "lirabel")


def win_path(value):
    """A Path as a Windows program sees it. Anything else is returned as text, unchanged."""
    if not isinstance(value, Path):
        return str(value)
    return "Z:" + str(value.absolute()).replace("/", "\\")
