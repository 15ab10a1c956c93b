"""Runs the GoogleTest programs on the stage, each in a few shards so that they go side by side."""
import json
import shutil

import pytest

from stage import BUILD, win_path
from stage.wine import CUT_SHORT

SHARDS = 3


def install(program, folder):
    """A copy of the program in a folder of its own, since the settings and the database are kept beside it."""
    folder.mkdir()
    for library in [*program.parent.glob("*.dll"), *program.parent.glob("lib")]:
        (folder / library.name).symlink_to(library)
    return shutil.copy(program, folder)


@pytest.mark.parametrize("shard", range(SHARDS))
@pytest.mark.parametrize("program", sorted(BUILD.glob("tests/*_tests.exe")), ids=lambda path: path.stem)
def test_unit(program, shard, stage, tmp_path, record_property):
    report = tmp_path / "report.json"
    program = install(program, tmp_path / "program")
    code, output = stage.wine.run(program, "--gtest_brief=1", f"--gtest_output=json:{win_path(report)}", cwd=tmp_path,
                                  env={"GTEST_TOTAL_SHARDS": str(SHARDS), "GTEST_SHARD_INDEX": str(shard)})
    assert report.exists(), f"it ended early, with code {code}:\n{output}"
    suites = json.loads(report.read_text(errors="replace"), strict=False)["testsuites"]
    cases = [case for suite in suites for case in suite["testsuite"] if case["result"] == "COMPLETED"]
    record_property("cases_passed", sum("failures" not in case for case in cases))
    record_property("cases_failed", sum("failures" in case for case in cases))
    # Once the report is written, a run cut short as it left has said all there is.
    if code and not (code == CUT_SHORT and all("failures" not in case for case in cases)):
        pytest.fail(f"exit code {code}:\n{output}", pytrace=False)
