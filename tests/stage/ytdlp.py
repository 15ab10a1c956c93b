"""A stand-in for yt-dlp.exe. The program (programs/ytdlp.cpp) only relays; what it prints and writes is decided here."""
import json
import re
import shutil
import threading
from pathlib import Path
from typing import NamedTuple

from .paths import PROGRAMS
from .waiting import wait_until

PROGRAM = PROGRAMS / "yt-dlp.exe"
WATCH = "https://www.youtube.com/watch?v="


class Video(NamedTuple):
    id: str
    title: str
    channel: str | None = "A channel"
    duration: str | None = "3:05"
    audio: Path | None = None  # What a download brings; without one it fails.
    stream: Path | None = None  # What libmpv is pointed to; without one that fails.


class Ytdlp:
    """Every search finds `videos`, and `playlists` maps ids to lists of them. `runs` holds each run's arguments."""

    def __init__(self, stage):
        self._stage = stage
        self.version = "2025.09.26"
        self.videos, self.playlists, self.runs = [], {}, []
        self._held = {}
        stage.web.route("http://yt-dlp.test/", self._run)

    def install(self, path):
        path.parent.mkdir(parents=True, exist_ok=True)
        return Path(shutil.copyfile(PROGRAM, path))

    def runs_with(self, word):
        return [arguments for arguments in self.runs if any(word in argument for argument in arguments)]

    def hold(self, word):
        """Runs with that word in an argument wait, a download half done, until the returned function is called."""
        self._held[word] = released = threading.Event()
        return released.set

    def wait_for_run(self, word):
        return wait_until(lambda: self.runs_with(word), lambda: f"a run with {word!r} among {self.runs}")[-1]

    def _run(self, request):
        arguments = request.body.decode("utf-16-le").split("\0")[:-1]
        output = (self._download if "-o" in arguments else self._describe)(request, arguments)
        if output is None:
            request.reply(f"ERROR: [youtube] {arguments[-1]}: Video unavailable\r\n", 404)
        else:
            request.reply(output)

    def _pause(self, request, arguments):
        self.runs.append(arguments)
        for word, released in list(self._held.items()):
            while any(word in argument for argument in arguments) and not released.is_set():
                request.stall(0.02)

    def _describe(self, request, arguments):
        self._pause(request, arguments)
        target = arguments[-1]
        if target == "--version":
            return self.version and self.version + "\r\n"
        if "-J" in arguments:
            video = self._find(target, "stream")
            url = video and self._stage.web.route(f"/videoplayback/{video.id}", video.stream)
            return video and json.dumps({"id": video.id, "title": video.title, "url": url, "protocol": "http"}) + "\n"
        search = re.match(r"ytsearch(\d+):", target)
        videos = self.videos[:int(search[1])] if search else self.playlists.get(target.partition("?list=")[2])
        return "WARNING: [youtube] Falling back to generic search\r\n" + "".join(map(_line, videos)) if videos else None

    def _download(self, request, arguments):
        """Like the real one, it keeps a file that is there, and goes on with a partial one, whatever that holds."""
        video = self._find(arguments[-1], "audio")
        path = video and self._stage.wine.host_path(_fill(arguments[arguments.index("-o") + 1], video.audio.suffix))
        if not video or path.exists():
            self._pause(request, arguments)
            return video and ""
        content, partial = video.audio.read_bytes(), Path(f"{path}.part")
        if not partial.exists():
            partial.write_bytes(content[:len(content) // 2])
        self._pause(request, arguments)
        with open(partial, "ab") as file:
            file.write(content[file.tell():])
        partial.rename(path)
        return ""

    def _find(self, url, part):
        known = self.videos + [video for videos in self.playlists.values() for video in videos]
        return next((video for video in known if url == WATCH + video.id and getattr(video, part)), None)


def _fill(template, extension):
    """Of an output template it knows "%%", the extension, and the default of a field that is not set."""
    return re.sub(r"%(%)|%\(\w+\|(.?)\)s|%\((ext)\)s", lambda m: extension[1:] if m[3] else m[m.lastindex], template)


def _line(video):
    return json.dumps({
        "_type": "url", "ie_key": "Youtube", "id": video.id, "url": WATCH + video.id, "title": video.title,
        "description": None, "duration": 185.0, "channel_id": None, "channel": video.channel, "uploader": None,
        "thumbnails": [{"url": f"https://i.ytimg.com/vi/{video.id}/hq720.jpg", "height": 202, "width": 360}],
        "playlist_title": "a list", "playlist_channel": "its owner", "duration_string": video.duration}) + "\n"
