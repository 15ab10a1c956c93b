"""The whole web, on loopback: a proxy that answers for any host name itself, over real TLS where asked.

It never connects to anything but loopback. A host without routes is refused; an unknown path of a known host is a 404.
"""
import contextlib
import json
import re
import socket
import socketserver
import threading
import traceback
from http.server import BaseHTTPRequestHandler
from pathlib import Path
from urllib.parse import parse_qsl, urlsplit

from .waiting import wait_until

LOOPBACK = "127.0.0.1"


class Request:
    """One request, and the means to answer it. The connection closes when the handler returns."""

    def __init__(self, url, method, headers, body, output, released):
        parts = urlsplit(url)
        self.url, self.method, self.headers, self.body = url, method, headers, body
        self.scheme, self.host, self.path = parts.scheme, parts.hostname, parts.path
        self.query = dict(parse_qsl(parts.query, keep_blank_values=True))
        self._output, self._released = output, released

    def __repr__(self):
        return f"<{self.method} {self.url}>"

    def reply(self, body=b"", status=200, headers=None):
        """A whole answer: bytes, text (UTF-8), a dict or list (JSON) or a Path, which honours ranges."""
        headers = dict(headers or {})
        if isinstance(body, Path):
            body, status = self._range_of(body.read_bytes(), status, headers)
        elif isinstance(body, (dict, list)):
            body = json.dumps(body, separators=(",", ":"))
            headers.setdefault("Content-Type", "application/json")
        body = body.encode() if isinstance(body, str) else body
        self.begin(status, {"Content-Length": len(body), **headers})
        if self.method != "HEAD":
            self.send(body)

    def _range_of(self, content, status, headers):
        headers["Accept-Ranges"] = "bytes"
        wanted = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range", ""))
        if not wanted:
            return content, status
        first, last = int(wanted[1]), min(int(wanted[2] or len(content)), len(content) - 1)
        if first > last:
            return b"", 416
        headers["Content-Range"] = f"bytes {first}-{last}/{len(content)}"
        return content[first:last + 1], 206

    def redirect(self, location, status=302):
        self.reply(status=status, headers={"Location": location})

    def begin(self, status=200, headers=None):
        """Only the head of an answer; `send` the rest. Sending less than a Content-Length announces cuts it."""
        reason = BaseHTTPRequestHandler.responses.get(status, ["Status"])[0]
        lines = [f"HTTP/1.1 {status} {reason}", "Connection: close"]
        self.send("\r\n".join(lines + [f"{name}: {value}" for name, value in (headers or {}).items()] + ["", ""]))

    def send(self, data):
        """Raw bytes or text. When the client has gone, this ends the handler."""
        self._output.write(data.encode() if isinstance(data, str) else data)

    def stall(self, seconds=None):
        """Says nothing for so long, or until the test ends, which also ends the handler."""
        if self._released.wait(seconds):
            raise ConnectionAbortedError


class Web:
    def __init__(self, authority):
        self.authority = authority
        self._released = threading.Event()
        self.reset()
        self._server = _Server((LOOPBACK, 0), _Connection)
        self._server.web = self
        self.port = self._server.server_address[1]
        threading.Thread(target=self._server.serve_forever, args=[0.05], daemon=True).start()

    def reset(self):
        self._released.set()
        self._released = threading.Event()
        self._routes = []
        self.requests = []
        self.refused = []  # The hosts that were asked for and had no route.
        self.untrusted = set()  # Add a host here to give it a self-signed certificate.
        self.errors = []

    def url(self, path=""):
        """The address of this server itself, for what needs no host name. A full URL stays as it is."""
        return path if re.match(r"\w+://", path) else f"http://{LOOPBACK}:{self.port}{path}"

    def route(self, url, answer, status=200, headers=None):
        """Answers `url` with a function of the Request, or a body as `Request.reply` takes it; returns the full URL.

        The query is not compared, a final "*" matches any rest, and a bare "/path" is on this server's own address.
        The latest route wins.
        """
        url = self.url(url)
        handler = answer if callable(answer) else lambda request: request.reply(answer, status, headers)
        self._routes.insert(0, (url, handler))
        return url

    def requests_to(self, url):
        """The requests so far that a route for `url` would match."""
        return [request for request in self.requests if _covers(self.url(url), request.url)]

    def wait_for_request(self, url):
        return wait_until(lambda: self.requests_to(url), lambda: f"a request to {url} among {self.requests}")[-1]

    def knows(self, host):
        known = host == LOOPBACK or any(urlsplit(url).hostname == host for url, _ in self._routes)
        if not known:
            self.refused.append(host)
        return known

    def serve(self, url, method, headers, body, output):
        request = Request(url, method, headers, body, output, self._released)
        self.requests.append(request)
        handler = next((handler for route, handler in self._routes if _covers(route, url)), None)
        try:
            if handler:
                handler(request)
            else:
                request.reply(status=404 if self.knows(request.host) else 502)
        except OSError:
            pass  # The client has gone.
        except Exception:
            self.errors.append(traceback.format_exc())

    def close(self):
        self.reset()
        self._server.shutdown()
        self._server.server_close()


def _covers(route, url):
    route, url = (f"{parts.scheme}://{re.sub(':(80|443)$', '', parts.netloc)}{parts.path or '/'}"
                  for parts in map(urlsplit, (route, url)))
    return url.startswith(route[:-1]) if route.endswith("*") else url == route


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    request_queue_size = 64


class _Connection(BaseHTTPRequestHandler):
    disable_nagle_algorithm = True
    tunnel = None

    def log_message(self, *_):
        pass

    def handle(self):
        try:
            self.handle_one_request()
        except OSError:
            pass  # The client has gone, or has turned the certificate down.

    def do_CONNECT(self):
        web, host = self.server.web, self.path.rpartition(":")[0]
        if not web.knows(host):
            self.send_error(502)
            return
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.tunnel = self.path.removesuffix(":443")
        context = web.authority.server_context(host, host not in web.untrusted)
        with context.wrap_socket(self.connection, server_side=True) as self.request:
            self.setup()
            self.handle_one_request()
            self.request.settimeout(1)
            with contextlib.suppress(ValueError):  # The client went before the handshake.
                self.request.unwrap()

    def do_GET(self):
        url = self.path
        if url.startswith("/"):
            url = f"https://{self.tunnel}{url}" if self.tunnel else self.server.web.url(url)
        target = urlsplit(url)
        if target.hostname == LOOPBACK and target.port not in (None, self.server.web.port) and not self.tunnel:
            self._relay(target)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.server.web.serve(url, self.command, self.headers, body, self.wfile)

    do_HEAD = do_POST = do_GET

    def _relay(self, target):
        """Passes the request on to another server on loopback, such as a real stream server."""
        with socket.create_connection((LOOPBACK, target.port)) as server:
            head = "".join(f"{name}: {value}\r\n" for name, value in self.headers.items())
            path = target._replace(scheme="", netloc="").geturl()
            server.sendall(f"{self.command} {path} {self.request_version}\r\n{head}\r\n".encode())
            while data := server.recv(1 << 16):
                self.wfile.write(data)
