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
        try:
            if "-o" in arguments:
                output = self._download(request, arguments)
            else:
                self._pause(request, arguments)
                output = self._describe(arguments)
        except LookupError:
            request.reply(f"ERROR: [youtube] {arguments[-1]}: Video unavailable\r\n", 404)
        else:
            request.reply(output)

    def _pause(self, request, arguments):
        self.runs.append(arguments)
        for word, released in list(self._held.items()):
            while any(word in argument for argument in arguments) and not released.is_set():
                request.stall(0.02)

    def _describe(self, arguments):
        target = arguments[-1]
        if target == "--version":
            return self.version and self.version + "\r\n"
        if "-J" in arguments:
            video = self._find(target, "stream")
            url = self._stage.web.route(f"/videoplayback/{video.id}", video.stream)
            return json.dumps({"id": video.id, "title": video.title, "url": url, "protocol": "http"}) + "\n"
        if search := re.match(r"ytsearch(\d+):", target):
            videos = self.videos[:int(search[1])]
        else:
            videos = self.playlists[target.partition("/playlist?list=")[2]]
        return "WARNING: [youtube] Falling back to generic n function search\r\n" + "".join(map(_line, videos))

    def _download(self, request, arguments):
        """Like the real one, it writes under another name, and works on the file once more after renaming it."""
        try:
            audio = self._find(arguments[-1], "audio").audio
        except LookupError:
            self._pause(request, arguments)
            raise
        template = arguments[arguments.index("-o") + 1]
        path = self._stage.wine.host_path(template % {"ext": audio.suffix[1:]})
        content, kept = audio.read_bytes(), path.exists()
        if not kept:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content[:len(content) // 2])
        self._pause(request, arguments)
        if not kept:
            path.write_bytes(content)
        return ""

    def _find(self, url, part):
        known = self.videos + [video for videos in self.playlists.values() for video in videos]
        return [video for video in known if video.id in url and getattr(video, part)][0]


def _line(video):
    return json.dumps({
        "_type": "url", "ie_key": "Youtube", "id": video.id, "url": WATCH + video.id, "title": video.title,
        "description": None, "duration": 185.0, "channel_id": None, "channel": video.channel, "uploader": None,
        "thumbnails": [{"url": f"https://i.ytimg.com/vi/{video.id}/hq720.jpg", "height": 202, "width": 360}],
        "playlist_title": "a list", "playlist_channel": "its owner", "duration_string": video.duration}) + "\n"
