"""The sound layer under ThreadSanitizer, which exists for the host only."""
import subprocess

from stage import BUILD, ROOT
from stage.paths import CACHE


def test_the_sound_layer_has_no_race_or_deadlock(tmp_path, monkeypatch):
    for name, value in {"CCACHE_DIR": CACHE / "ccache", "CCACHE_BASEDIR": ROOT, "TSAN_OPTIONS": "halt_on_error=1"}.items():
        monkeypatch.setenv(name, str(value))
    folder = BUILD / "threads"
    if not (folder / "build.ninja").exists():
        subprocess.run(["cmake", "-S", ROOT / "tests/threads", "-B", folder, "-G", "Ninja", "--log-level=WARNING",
                        "-DCMAKE_CXX_COMPILER=clang++", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"], check=True)
    assert subprocess.run(["ninja", "-C", folder]).returncode == 0
    assert subprocess.run([folder / "threads", "--gtest_brief=1"], cwd=tmp_path, timeout=180).returncode == 0
