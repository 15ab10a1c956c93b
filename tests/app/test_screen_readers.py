"""Speech reaches whichever screen reader runs, and none of them can stop the player."""
import re
import shutil
import signal

from stage import wait_for
from stage.paths import PROGRAMS
from stage.speech import Listener
from stage.wine import OVERRIDES

GWL_STYLE, WS_POPUP, WS_VISIBLE = -16, 0x80000000, 0x10000000


def test_a_reader_that_starts_restarts_or_quits_is_followed(player, speech):
    speech.quit()
    player.start().press("H", "H")
    for text in ("Shuffle on", "Shuffle off"):
        speech.start()
        player.hear("H", text)
        speech.quit()
    player.press("H")
    assert player.ini["Playback"]["Shuffle"] == "1"


def test_a_hung_reader_holds_up_neither_the_keys_nor_the_exit(player, speech):
    player.start().hear("H", "Shuffle on")
    speech.process.send_signal(signal.SIGSTOP)
    try:
        player.press("H")
        player.press("H")
        wait_for(lambda: player.menu["Playback"].items["Shuffle"].checked, True)
        player.exit()
    finally:
        speech.process.kill()
        speech.process.wait()


def test_jaws_is_spoken_to_when_nvda_is_not_running(player, stage, speech):
    jaws = Listener(stage.wine, "jaws")
    jaws.start()
    player.start().hear("H", "Shuffle on")
    assert jaws.said == []
    speech.quit()
    player.press("H")
    jaws.wait("Shuffle off")
    assert jaws.utterances[-1].interrupts
    jaws.quit()
    player.press("H")


def test_narrator_gets_notifications(player, desktop, speech):
    speech.quit()
    shutil.copy(PROGRAMS / "narrator/uiautomationcore.dll", player.folder)
    player.start(env={"WINEDLLOVERRIDES": f"{OVERRIDES};uiautomationcore=n"}).press("H")
    narrator = desktop.hands.kernel32.CreateMutexW(None, False, "NarratorRunning")
    said = lambda text: re.compile("stop\nsay " + text.encode("utf-16-le").hex())  # noqa: E731
    try:
        player.press("H")
        wait_for(lambda: player.output, said("Shuffle off"))
        # Full screen takes the main window's title bar, but not Narrator's voice.
        player.window.inside("user32").SetWindowLongW(player.window.handle, GWL_STYLE, WS_POPUP | WS_VISIBLE)
        player.press("H")
        wait_for(lambda: player.output, said("Shuffle on"))
    finally:
        desktop.hands.kernel32.CloseHandle(narrator)
    assert player.output.count("say ") == 2
