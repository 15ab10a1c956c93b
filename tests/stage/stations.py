"""Radio stations and HLS streams for the stage's web, and a real Icecast server."""
import contextlib
import os
import random
import socket
import subprocess
import tempfile
import time
from base64 import b64encode
from pathlib import Path
from urllib.parse import quote

from .processes import end, spawn
from .waiting import wait_until
from .web import LOOPBACK

BYTES_PER_SECOND = 16000


def shoutcast(content, titles=(), headers=b"icy-name: Test\r\n"):
    """A handler that sends 128 kbit/s `content` and hangs up. `titles` has bytes or None for each second."""
    def answer(request):
        request.send(b"ICY 200 OK\r\n" + headers + b"icy-metaint: %d\r\n\r\n" % BYTES_PER_SECOND)
        for second, at in enumerate(range(0, len(content), BYTES_PER_SECOND)):
            request.send(content[at:at + BYTES_PER_SECOND])
            if at + BYTES_PER_SECOND <= len(content):
                text = b"StreamTitle='%s';" % titles[second] if second < len(titles) and titles[second] else b""
                request.send(bytes([(len(text) + 15) // 16]) + text + bytes(-len(text) % 16))
    return answer


def serve_hls(web, folder, source, *options, base="https://hls.example/"):
    """Cuts a file into segments of two seconds and serves them; returns the URL and the Path of their playlist."""
    folder.mkdir()
    subprocess.run(["ffmpeg", "-v", "error", "-i", source, "-c:a", "aac", "-aac_pns", "0", "-hls_time", "2",
                    "-hls_list_size", "0", *map(str, options), "list.m3u8"], cwd=folder, check=True)
    for file in folder.iterdir():
        web.route(base + file.name, file)
    return base + "list.m3u8", folder / "list.m3u8"


def live_playlist(playlist):
    """A handler that shows three segments of a finished playlist at a time, moving on with the clock."""
    lines = playlist.read_text().splitlines()
    segments = [f"{line}\n{lines[i + 1]}\n" for i, line in enumerate(lines) if line.startswith("#EXTINF")]
    requests = []

    def answer(request):
        requests.append(time.monotonic())
        first = int(requests[-1] - requests[0]) // 2
        request.reply(f"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:{first}\n"
                      + "".join(segments[first:first + 3]))
    return answer


def _port_of_its_own():
    """A free port below those that the system hands out to any socket that asks for none.

    A port from among those could be taken again before the server binds it, or be given as its own source to a
    client that connects to it meanwhile; the client would then be connected to itself.
    """
    lowest_given = int(Path("/proc/sys/net/ipv4/ip_local_port_range").read_text().split()[0])
    while True:
        port = random.randrange(1024, lowest_given)
        with contextlib.suppress(OSError), socket.create_server((LOOPBACK, port)):
            return port


class Icecast(contextlib.ExitStack):
    """Use it in a `with`."""
    PASSWORD = "secret"

    def __init__(self):
        super().__init__()
        self.port = _port_of_its_own()
        # It refuses to run as root, so its folder must be open to another user.
        folder = Path(self.enter_context(tempfile.TemporaryDirectory()))
        folder.chmod(0o777)
        owner = "<changeowner><user>nobody</user><group>nogroup</group></changeowner>" if os.geteuid() == 0 else ""
        (folder / "icecast.xml").write_text(
            f"<icecast><authentication><source-password>{self.PASSWORD}</source-password></authentication>"
            f"<listen-socket><port>{self.port}</port><bind-address>{LOOPBACK}</bind-address></listen-socket>"
            f"<paths><logdir>{folder}</logdir><webroot>{folder}</webroot><adminroot>{folder}</adminroot></paths>"
            f"<security>{owner}</security></icecast>")
        self._log = folder / "error.log"
        self._server = spawn(["icecast2", "-c", folder / "icecast.xml"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        self.callback(end, self._server)
        wait_until(lambda: self._running() and self._answers(), "Icecast to start")

    def _answers(self):
        """Whether Icecast itself answers on its port, and not some other program."""
        with socket.socket() as client, contextlib.suppress(OSError):
            client.settimeout(1)
            client.connect((LOOPBACK, self.port))
            client.sendall(b"GET /nothing-here HTTP/1.0\r\n\r\n")
            return b"Icecast" in client.recv(1000)

    def _running(self):
        code = self._server.poll()
        log = self._log.read_text()[-1000:] if self._log.exists() else "it left no log"
        assert code is None, f"Icecast on port {self.port} ended with code {code}: {log}"
        return True

    def _request(self, line, headers=""):
        try:
            connection = self.enter_context(socket.create_connection((LOOPBACK, self.port)))
        except ConnectionRefusedError:
            self._running()
            raise
        login = b64encode(f"source:{self.PASSWORD}".encode()).decode()
        connection.sendall(f"{line} HTTP/1.0\r\nAuthorization: Basic {login}\r\n{headers}\r\n".encode())
        assert b" 200 " in connection.recv(1000)
        return connection

    def broadcast(self, mount, content_type, name):
        """Goes on air; returns the station's URL and the socket into which its sound is to be sent."""
        source = self._request(f"PUT {mount}", f"Content-Type: {content_type}\r\nIce-Name: {name}\r\n")
        return f"http://{LOOPBACK}:{self.port}{mount}", source

    def set_title(self, mount, title):
        self._request(f"GET /admin/metadata?mode=updinfo&charset=UTF-8&mount={mount}&song={quote(title)}")
