"""The fixtures of every test. Each pytest worker has one stage, which is wiped between tests."""
import shutil
from typing import NamedTuple

import pytest

pytest.register_assert_rewrite("stage.speech")

from stage import Player, check_dialog
from stage.ini import update_ini
from stage.media import Media
from stage.share import Share
from stage.stage import Stage
from stage.ytdlp import Ytdlp


@pytest.fixture(scope="session")
def worker_stage(tmp_path_factory):
    stage = Stage(tmp_path_factory.mktemp("stage"))
    yield stage
    stage.close()


@pytest.fixture
def stage(worker_stage):
    yield worker_stage
    folders = {player.folder for player in worker_stage.players}
    worker_stage.reset()
    # What the program wrote stays for a look after a failure; its binaries only take room.
    for folder in folders:
        shutil.rmtree(folder / "lib", ignore_errors=True)
        (folder / "Lirabel.exe").unlink(missing_ok=True)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    """The program must outlive the test and then exit cleanly; a failure shows the screen."""
    stage = item.funcargs.get("stage")
    test = item.runtest

    def test_then_exit():
        try:
            test()
            assert not stage.web.errors, stage.web.errors[0]
            stage.web.reset()
            for player in stage.players:
                if player.process:
                    player.exit()
                player.assert_no_fault()
        except BaseException:
            stage.desktop.screenshot(f"failed-{item.originalname}")
            print("said:", stage.speech.said, "\nrequests:", stage.web.requests)
            for player in stage.players:
                print("exit code:", player.process and player.process.poll(), "\noutput:", player.output[-2000:])
            raise

    if stage:
        item.runtest = test_then_exit
    yield


@pytest.fixture
def player(stage, tmp_path):
    """A fresh copy of the program, not yet started."""
    return Player(stage, tmp_path / "Lirabel")


@pytest.fixture
def media(tmp_path, tmp_path_factory, worker_id):
    run_folder = tmp_path_factory.getbasetemp()
    return Media(tmp_path / "media", (run_folder if worker_id == "master" else run_folder.parent) / "media-cache")


@pytest.fixture
def speech(stage):
    return stage.speech


@pytest.fixture
def sound(stage):
    return stage.sound


@pytest.fixture
def web(stage):
    return stage.web


@pytest.fixture
def desktop(stage):
    return stage.desktop


@pytest.fixture
def share(tmp_path):
    """A folder served as a network share, whose reads of a part of a file can be held and made to fail."""
    served = Share(tmp_path / "network")
    yield served
    served.close()


@pytest.fixture
def ytdlp(stage, player):
    """The stand-in for yt-dlp, installed in the player's lib folder."""
    standin = Ytdlp(stage)
    standin.install(player.folder / "lib/yt-dlp.exe")
    return standin


class Look(NamedTuple):
    language: str
    dpi: int
    metrics: str

    def check(self, dialog, name, **options):
        check_dialog(dialog, f"{name}-{self.language}-{self.dpi}-{self.metrics}", **options)


@pytest.fixture(params=[Look(language, dpi, metrics) for metrics in ("wine", "windows") for dpi in (96, 144)
                        for language in ("en", "fr")],
                ids=lambda look: f"{look.language}-{look.dpi}-{look.metrics}")
def look(request, stage, player):
    """Runs the test in English and French, at 100 % and 150 %, with the window frames of Wine and of Windows:
    `look.check(dialog, "name")`."""
    stage.set_dpi(request.param.dpi)
    stage.set_metrics(request.param.metrics)
    update_ini(player.ini_path, {"General": {"Language": request.param.language}})
    return request.param


def pytest_unconfigure(config):
    """The last line of a run. A unit test program counts as the cases that it ran."""
    reporter = config.pluginmanager.get_plugin("terminalreporter")
    if not reporter or hasattr(config, "workerinput"):
        return

    def cases(report, outcome, default):
        return dict(getattr(report, "user_properties", [])).get(f"cases_{outcome}", default)

    good, bad = reporter.stats.get("passed", []), reporter.stats.get("failed", []) + reporter.stats.get("error", [])
    passed = sum(cases(report, "passed", 1) for report in good) + sum(cases(report, "passed", 0) for report in bad)
    print(f"{passed} passed, {sum(cases(report, 'failed', 1) or 1 for report in bad)} failed")
