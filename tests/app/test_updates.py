"""The program's own update, and the test and self-update of yt-dlp."""
import hashlib
import io
import json
import re
import shutil
import threading
import zipfile

import pytest

from stage import BUILD, Player, wait_for, wait_until, win_path
from stage.ytdlp import PROGRAM

RELEASES = "https://api.github.com/repos/tarnwick/Lirabel/releases"
FILES = "https://github.com/tarnwick/Lirabel/releases/download/v2.0/"
ZIP, SETUP = "Lirabel-win64.zip", "Lirabel-Setup.exe"
YTDLP_RELEASE = "https://api.github.com/repos/yt-dlp/yt-dlp/releases/latest"
YTDLP_FILE = "https://github.com/yt-dlp/yt-dlp/releases/latest/download/yt-dlp.exe"
YTDLP_SUMS = "https://github.com/yt-dlp/yt-dlp/releases/download/2026.01.01/SHA2-256SUMS"
NO_STARTUP_CHECK = {"Playback": {"CheckForUpdates": 0}}
MEGABYTE = 1 << 20


def sha256(content):
    return hashlib.sha256(content).hexdigest()


def publish(web, files, tag="v2.0", notes=None, digests=True):
    assets = [{"name": name, "label": None, "uploader": {"login": "builder[bot]"}, "size": len(content),
               "digest": "sha256:" + sha256(content) if digests else None, "browser_download_url": FILES + name}
              for name, content in files.items()]
    web.route(RELEASES, [{"author": {"login": "someone"}, "tag_name": tag, "assets": assets, "body": notes}])
    for name, content in files.items():
        web.route(FILES + name, content)


def redirect_chain(web, url, length, content):
    """Like the real file server, each step needs its query."""
    def step(number):
        def answer(request):
            if number and request.query != {"step": str(number), "sig": "a/b="}:
                request.reply(status=403)
            elif number < length:
                request.redirect(f"https://files.example/{number + 1}?step={number + 1}&sig=a%2Fb%3D")
            else:
                request.reply(content)
        return answer

    for number in range(length + 1):
        web.route(f"https://files.example/{number}" if number else url, step(number))


def arguments_of(request):
    return request.body.decode("utf-16-le").split("\0")[:-1]


def first_half(content, announced=True, stall=False):
    def answer(request):
        request.begin(headers={"Content-Length": len(content)} if announced else {})
        request.send(content[:len(content) // 2])
        if stall:
            request.stall()
    return answer


def accept_update(player):
    player.command("IDM_CHECK_UPDATES")
    player.dismiss("Update Available", button="IDYES")


def update_files(player):
    return [*player.stage.wine.user_folder.rglob("Lirabel-*"), *player.folder.glob("update*")]


@pytest.fixture
def stand_in(web):
    """The stand-in for yt-dlp serves as any program: it reports its arguments, which gather in this list."""
    runs = []

    def note(request):
        runs.append(arguments_of(request))
        request.reply()

    web.route("http://yt-dlp.test/", note)
    return runs


def test_a_check_tells_its_outcome(player, web, speech):
    commit = re.search('"(.*)"', (BUILD / "src/generated/commit.h").read_text())[1]
    player.start(ini=NO_STARTUP_CHECK)

    def check(title="Check for Updates", button="IDOK"):
        player.command("IDM_CHECK_UPDATES")
        return player.dismiss(title, button=button)

    unreachable = "Failed to connect to GitHub. Please check your internet connection."
    assert check() == unreachable
    web.route(RELEASES, {"message": "API rate limit exceeded"}, status=403)
    assert check() == "No releases found."
    web.route(RELEASES, first_half(b'[{"tag_name":"v2.0","assets":[]}]'))
    assert check() == unreachable

    publish(web, {ZIP: b"new"}, notes=f"Built from commit {commit}abc")
    assert check() == "No updates available. You are running the latest version."
    speech.wait("No updates available. You are running the latest version.")
    headers = web.requests_to(RELEASES)[-1].headers
    assert headers["Accept"] == "application/vnd.github.v3+json" and headers.get_all("User-Agent") == ["Lirabel/1.0"]

    publish(web, {ZIP: b"new"}, notes="**Version:** 2.1\r\ncommit 0123456789")
    assert check("Update Available", "IDNO") == (
        f"A new version of Lirabel is available!\n\nCurrent version: 1.0.16 ({commit})\nLatest version: 2.1 (0123456)"
        "\n\nDo you want to download and install the update?")
    speech.wait("Update available. 2.1")

    web.untrusted.add("api.github.com")
    assert check() == unreachable
    assert not web.requests_to(FILES + "*")


def test_the_start_is_silent_unless_there_is_an_update(player, web, speech):
    """The update check comes two seconds before the question about yt-dlp, which so tells that it is over."""
    def start_and_wait(**options):
        web.requests.clear()
        player.start(**options)
        web.wait_for_request(YTDLP_RELEASE)

    web.route(RELEASES, "Bad gateway", status=502)
    web.route(YTDLP_RELEASE, lambda request: request.stall())
    start_and_wait()
    assert web.requests_to(RELEASES) and not player.dialogs and not speech.said
    player.exit()

    publish(web, {ZIP: b"new"})
    player.start().dismiss("Update Available", button="IDNO")
    player.exit()

    start_and_wait(ini=NO_STARTUP_CHECK)
    assert not web.requests_to(RELEASES)


def test_an_installed_copy_runs_the_installer(player, web, stand_in):
    (player.folder / "installed.txt").touch()
    publish(web, {SETUP: b"no program", ZIP: b"new"})
    player.start(ini=NO_STARTUP_CHECK)
    accept_update(player)
    assert player.dismiss("Update Error") == "Failed to launch installer."

    publish(web, {SETUP: PROGRAM.read_bytes(), ZIP: b"new"})
    redirect_chain(web, FILES + SETUP, 5, PROGRAM.read_bytes())
    accept_update(player)
    player.wait_exit()
    wait_for(lambda: stand_in, [["/SILENT"]])


def test_a_portable_copy_is_replaced_by_the_script(stage, tmp_path, web):
    player = Player(stage, tmp_path / "O'Neil & Co 100%")
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w") as files:
        files.write(PROGRAM, "Lirabel.exe")
        files.writestr("lib/new.txt", "new")
    publish(web, {SETUP: b"installer", ZIP: archive.getvalue()})

    # Wine's PowerShell does nothing, and it has no "timeout": the stand-in takes the place of both.
    for name in ("powershell.exe", "timeout.exe"):
        shutil.copyfile(PROGRAM, player.folder / name)
    closed, restarted = threading.Event(), threading.Event()

    def run(request):
        arguments = arguments_of(request)
        if not arguments:
            restarted.set()
        elif arguments[0] == "/t":
            closed.wait(30)
        else:
            literal = "'((?:[^']|'')*)'"
            command = f"Expand-Archive -LiteralPath {literal} -DestinationPath {literal} -Force"
            paths = re.fullmatch(command, arguments[1])
            shutil.unpack_archive(*(stage.wine.host_path(path.replace("''", "'")) for path in paths.groups()))
        request.reply()

    web.route("http://yt-dlp.test/", run)
    player.start(ini=NO_STARTUP_CHECK)
    accept_update(player)
    player.wait_exit()
    closed.set()
    wait_until(restarted.is_set, "the new program to start")
    assert (player.folder / "lib/new.txt").exists() and player.ini["Playback"]["CheckForUpdates"] == "0"
    # Wine expands the "%" in the script's own path a second time, so there the script cannot delete itself.
    assert {path.name for path in update_files(player)} <= {"update.bat"}


def test_a_bad_download_is_refused(player, web, stand_in):
    good, url = PROGRAM.read_bytes(), FILES + SETUP
    faults = {
        "forged": lambda: web.route(url, good + b"!"),
        "cut": lambda: web.route(url, first_half(good)),
        "cut, with no length announced": lambda: web.route(url, first_half(good, announced=False)),
        "missing": lambda: web.route(url, good, status=404),
        "no digest": lambda: publish(web, {SETUP: good}, digests=False),
        "six redirects": lambda: redirect_chain(web, url, 6, good),
        "to http": lambda: web.route(url, "", 302, {"Location": web.route("http://files.example/plain", good)}),
    }
    player.start(ini=NO_STARTUP_CHECK)
    for name, spoil in faults.items():
        publish(web, {SETUP: good})
        spoil()
        accept_update(player)
        assert player.dismiss("Error") == "Failed to download update.", name
        assert not update_files(player) and not player.dialogs and not stand_in, name


def test_cancel_and_exit_leave_nothing_even_while_the_server_is_silent(player, web):
    content = bytes(3 * MEGABYTE)
    publish(web, {ZIP: content})
    player.start(ini=NO_STARTUP_CHECK)

    def download_half(announced, status):
        web.route(FILES + ZIP, first_half(content, announced, stall=True))
        accept_update(player)
        dialog = player.dialog("Downloading Update")
        wait_for(lambda: dialog["IDC_UPDATE_STATUS"].text, status)
        assert [path.suffix for path in update_files(player)] == [".new"]
        return dialog

    dialog = download_half(False, "Downloading: 1.5 MB / 0.0 MB (0%)")
    player.press("Escape")
    wait_until(lambda: not dialog.visible, timeout=10)
    assert not update_files(player)

    download_half(True, "Downloading: 1.5 MB / 3.0 MB (50%)")
    assert len(player.dialogs) == 1
    player.exit()
    assert not update_files(player)


def test_layout(player, web, look):
    publish(web, {ZIP: b"new"})
    web.route(FILES + ZIP, lambda request: request.stall())
    accept_update(player.start(ini=NO_STARTUP_CHECK))
    title = {"en": "Downloading Update", "fr": "Téléchargement de la mise à jour"}[look.language]
    look.check(player.dialog(title), "update")


def report_on_ytdlp(player):
    player.command("IDM_TEST_YOUTUBE")
    return player.dismiss("Test YouTube playback")


def test_the_report_on_ytdlp(player, web, ytdlp):
    program = player.folder / "lib/yt-dlp.exe"
    player.start()
    assert re.fullmatch(
        re.escape(f"yt-dlp is working.\n\nPath: {win_path(program)}\nVersion: 2025.09.26\n\n"
                  "libmpv (for video / fallback): available\n\n"
                  "If a YouTube video still fails, check the log file at:\n") + r"C:.*\\Local\\Lirabel\\lirabel\.log",
        report_on_ytdlp(player))

    failed = f"yt-dlp is present but failed to run.\n\nPath: {win_path(program)}"
    ytdlp.version = ""
    assert report_on_ytdlp(player) == failed
    web.route("http://yt-dlp.test/", "Failed to load Python DLL", status=500)
    assert report_on_ytdlp(player) == failed
    program.unlink()
    assert report_on_ytdlp(player).startswith("yt-dlp not found.\n\nLirabel looks for it in:")


def publish_ytdlp(web, content):
    # Indented, as the release service sends it.
    web.route(YTDLP_RELEASE, json.dumps({"author": {"login": "builder[bot]"}, "tag_name": "2026.01.01"}, indent=2))
    web.route(YTDLP_SUMS, f"{sha256(b'other')}  yt-dlp\n{sha256(content)}  yt-dlp.exe\n")
    web.route(YTDLP_FILE, content)


def test_ytdlp_is_fetched_when_it_is_missing_and_only_then(player, web, ytdlp, speech):
    own_copy = player.local_folder / "yt-dlp.exe"
    publish_ytdlp(web, PROGRAM.read_bytes())
    redirect_chain(web, YTDLP_FILE, 3, PROGRAM.read_bytes())
    player.start(ini={"YouTube": {"YtdlpVersion": "2026.01.01"}})
    wait_until(own_copy.exists)
    assert not player.dialogs and not speech.said
    wait_for(lambda: report_on_ytdlp(player), re.compile(r"working.*\\Local\\Lirabel\\yt-dlp\.exe", re.DOTALL))

    web.requests.clear()
    player.restart()
    web.wait_for_request(YTDLP_RELEASE)
    report_on_ytdlp(player)
    assert not web.requests_to("https://github.com/*")


@pytest.mark.parametrize("fault", [None, "forged", "exit"])
def test_only_a_verified_ytdlp_replaces_the_old_one(player, web, fault):
    own_copy, incoming, new = player.local_folder / "yt-dlp.exe", player.local_folder / "yt-dlp.exe.new", b"new" * 99999
    player.local_folder.mkdir()
    own_copy.write_bytes(b"old")
    publish_ytdlp(web, new)
    go_on = threading.Event()

    def in_two_halves(request):
        first_half(new)(request)
        go_on.wait(30)
        rest = new[len(new) // 2:]
        request.send(rest.upper() if fault == "forged" else rest)

    web.route(YTDLP_FILE, in_two_halves)
    player.start(ini={"YouTube": {"YtdlpVersion": "2025.01.01"}})
    wait_until(incoming.exists)
    if fault != "exit":
        go_on.set()
        wait_until(lambda: not incoming.exists())
    if not fault:
        wait_for(lambda: player.ini["YouTube"]["YtdlpVersion"], "2026.01.01")
    player.exit()
    go_on.set()
    state = own_copy.read_bytes(), player.ini["YouTube"]["YtdlpVersion"]
    assert state == ((b"old", "2025.01.01") if fault else (new, "2026.01.01"))
