import contextlib
import importlib
import sys
import tempfile
from pathlib import Path

from stage.stage import Stage

from . import Bench

areas = sys.argv[1:] or sorted(path.stem for path in Path(__file__).parent.glob("[a-z]*.py"))
table = [["figure", "measured", "libmpv, or what else", "target", "result"]]
with tempfile.TemporaryDirectory() as folder, contextlib.closing(Stage(Path(folder))) as stage:
    for area in areas:
        print(f"Measuring {area} ...", file=sys.stderr)
        module = importlib.import_module(f".{area}", __package__)
        table += [row.cells() for row in module.measure(Bench(stage, Path(folder, f"bench-{area}")))]
        stage.reset()

widths = [max(map(len, column)) for column in zip(*table)]
table.insert(1, ["-" * width for width in widths])
for cells in table:
    print("|", " | ".join(map(str.ljust, cells, widths)), "|")
