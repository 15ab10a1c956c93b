"""The stage itself: what the other tests take on trust."""
import pytest

from stage import Buffer
from stage.hands import CallFailed


def fetch(desktop, url):
    """The start of the answer as Windows' own client gets it; None when it gets no success."""
    wininet, status_number = desktop.hands.wininet, 0x20000013
    session = wininet.InternetOpenW("stage", 0, None, None, 0, pointer=True)
    request = wininet.InternetOpenUrlW(session, url, None, 0, 0, 0, pointer=True)
    status, body = Buffer.of("I"), Buffer(100)
    wininet.HttpQueryInfoW(request, status_number, status, Buffer.of("I", status.size), None)
    wininet.InternetReadFile(request, body, body.size, Buffer.of("I"))
    wininet.InternetCloseHandle(session)
    return body.data.rstrip(b"\0") if status.unpack("I") == (200,) else None


def test_the_web_answers_for_real_names_and_refuses_the_rest(web, desktop):
    web.route("https://api.github.com/releases/*", {"tag": "v2"})
    web.route("http://example.org/old", lambda request: request.redirect("https://api.github.com/releases/1?page=2"))
    web.route("https://forged.example/", "trust me")
    web.untrusted.add("forged.example")

    assert fetch(desktop, "https://api.github.com/releases/latest") == b'{"tag":"v2"}'
    assert fetch(desktop, "http://example.org/old") == b'{"tag":"v2"}'
    assert web.requests[-1].query == {"page": "2"}
    assert fetch(desktop, "https://forged.example/") is None
    assert fetch(desktop, "https://www.debian.org/") is None
    assert web.refused == ["www.debian.org"]


def test_a_crash_is_noticed(player):
    nowhere = 16
    player.start().window.inside("kernel32").CreateThread(None, 0, nowhere, None, 0, None)
    with pytest.raises(AssertionError, match="ended with code 5"):
        player.wait_exit()

    with pytest.raises(CallFailed):
        player.start().window.inside("kernel32").RtlMoveMemory(nowhere, b"crash", 5)
    with pytest.raises(AssertionError, match="crashed in a window procedure"):
        player.exit()
    player.stage.players.remove(player)


def test_a_key_waits_for_the_display_to_catch_up(player, stage):
    """Wine follows the display's word of focus when it comes: word of a dialog that has closed since must not end a menu
    that a key opens after it."""
    player.start().command("IDM_PRESET_SAVE")
    dialog = player.dialog("Save Effect Preset")
    stage.display.hold(1)
    player.type("late")
    player.press("Enter")
    dialog.wait_closed()
    player.press("P")
    assert "&Save current as new preset..." in player.popup_menu().texts
    player.press("Escape")


@pytest.mark.parametrize("metrics, frame", [("wine", (4, 23)), ("windows", (8, 31))])
def test_programs_take_the_window_frames_that_the_stage_chose(player, stage, metrics, frame):
    stage.set_metrics(metrics)
    dialog = player.start().open("Ctrl+P")
    window, client = dialog.rect, dialog.client_rect
    assert (client.left - window.left, client.top - window.top) == frame
