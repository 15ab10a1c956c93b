"""A short run of each fuzzer. tools/fuzz runs them for longer."""
import subprocess

import pytest

from stage import ROOT

NAMES = sorted(path.name.removesuffix("_fuzzer.cpp") for path in ROOT.glob("tests/fuzz/*_fuzzer.cpp"))


@pytest.mark.parametrize("name", NAMES)
def test_fuzz(name):
    assert subprocess.run([ROOT / "tools/fuzz", "3", name]).returncode == 0
