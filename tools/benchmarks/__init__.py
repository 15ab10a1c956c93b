"""Each module here has a function `measure(bench)` that yields Rows. tools/bench prints them all in one table."""
import itertools
from typing import NamedTuple

from stage import BUILD, Player
from stage.media import Media


class Row(NamedTuple):
    """One figure and its target, `at_most` or `at_least`, or neither for a reference. With a `libmpv` figure, the target
    is for the ratio to it; a `reference` figure of something else, named by `against`, is only shown beside it."""

    figure: str
    measured: float
    unit: str
    at_most: float = None
    at_least: float = None
    libmpv: float = None
    reference: float = None
    against: str = ""

    def cells(self):
        value, unit, measured, reference = self.measured, self.unit, self._format(self.measured), ""
        if self.libmpv is not None:
            value, unit, reference = self.measured / self.libmpv, "x libmpv", self._format(self.libmpv)
            measured += f" ({value:.2f} x)"
        elif self.reference is not None:
            reference = f"{self._format(self.reference)} {self.against}"
            measured += f" ({self.measured / self.reference:.2f} x)"
        if self.at_most is None and self.at_least is None:
            return [self.figure, measured, reference, "a reference", ""]
        if self.at_most is not None:
            target, met = f"at most {self.at_most:g} {unit}", value <= self.at_most
        else:
            target, met = f"at least {self.at_least:g} {unit}", value >= self.at_least
        return [self.figure, measured, reference, target, "met" if met else "MISSED"]

    def _format(self, value):
        return f"{value:.{0 if value >= 100 else 1 if value >= 10 else 2}f} {self.unit}"


class Bench:
    """What a module measures with: the test stage, media makers, and fresh copies of the program."""

    def __init__(self, stage, folder):
        folder.mkdir()
        self.stage = stage
        self.folder = folder
        self.media = Media(folder / "media", folder.with_name("media-cache"))
        self._numbers = itertools.count()

    def player(self):
        return Player(self.stage, self.folder / f"Lirabel{next(self._numbers)}")

    def run(self, program, *arguments):
        """Runs a program of this folder's CMakeLists.txt and returns what it printed."""
        code, output = self.stage.wine.run(BUILD / "benchmarks" / f"{program}.exe", *arguments, cwd=self.folder)
        assert code == 0, output
        return output
