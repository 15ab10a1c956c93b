"""The stations, directories, feeds and services that the monkey reaches. Any of them may stall, hang up or lie."""
import json
from pathlib import Path

from app.test_podcasts import AUDIO, FEED, feed, item
from app.test_radio import DIRECTORY, IHEART, TUNEIN, directory_hit, tunein_answer
from stage.stations import BYTES_PER_SECOND, live_playlist, serve_hls, shoutcast
from stage.ytdlp import WATCH, Video, Ytdlp

from .files import damage

STATION = "http://radio.example/live"
HONEST_SHARE = 0.7
# A station that went silent before this much would cost the whole time-out.
ENOUGH_TO_START = 8 * BYTES_PER_SECOND


class Servers:
    def __init__(self, stage, player, media, files, random):
        self._web, self._random = stage.web, random
        self._mp3 = media.tone("served/station.mp3", seconds=20, options=["-b:a", "128k"])
        self.streams = self._serve_streams(media, files)
        self.feeds = [FEED, "https://feeds.example/gone.xml"]
        self._serve_directories()
        self._serve_podcasts()
        self.video_links = self._serve_videos(stage, player, media, files)
        self.mute = self._web.route("http://mute.example/", self._never_answer_once)
        self.stays_mute = False

    def _serve_streams(self, media, files):
        content = self._mp3.read_bytes()
        station = shoutcast(content, [b"Song %d \xe9" % second for second in range(20)])
        hls, playlist = serve_hls(self._web, media.folder / "served/hls", self._mp3)
        self._route("https://hls.example/list1.ts", playlist.with_name("list1.ts"))

        def run_dry(request):
            shoutcast(content[:ENOUGH_TO_START])(request)
            request.stall(40)

        remote = [self._route(f"http://files.example/{path.name}", path) for path in files.sounds[1:6]]
        return [*remote, hls, self._web.route("https://hls.example/live.m3u8", live_playlist(playlist)),
                self._route("https://files.example/secure.mp3", self._mp3),
                self._route("http://radio.example/listen.pls", f"[playlist]\nFile1={STATION}\n"),
                self._web.route(STATION, station),
                self._web.route("http://radio.example/dry", run_dry),
                self._web.route("http://radio.example/noise", shoutcast(self._random.randbytes(ENOUGH_TO_START))),
                "http://nowhere.example/", "ftp://files.example/"]

    def _serve_directories(self):
        self._route(f"{DIRECTORY}/countries", [{"name": "France"}, {"name": "Côte d'Ivoire"}])
        self._route(f"{DIRECTORY}/stations/search", [directory_hit(url, url) for url in self.streams])
        self._route(f"{TUNEIN}/*", "\n".join([STATION, *self.streams[:2]]))
        self._route(f"{TUNEIN}/Search.ashx", tunein_answer("One", "Two"))
        self._route(f"{IHEART}/*", {"hits": [{"id": 1, "name": "Z", "streams": {"shoutcast_stream": STATION}}]})
        self._route("https://api.github.com/*", {"tag_name": "v0.0.1", "body": "Old", "assets": []})

    def _serve_podcasts(self):
        chapters = self._route(AUDIO + "chapters.json", {"chapters": [{"startTime": 5, "title": "Five"}]})
        self._route(FEED, feed(*(item(f"Episode {n}", f"{n}.mp3", "<p>Text</p>", chapters) for n in range(6))))
        self._route("https://itunes.apple.com/search",
                    {"results": [{"collectionName": url, "artistName": "A", "feedUrl": url} for url in self.feeds]})
        for number in range(5):
            self._route(f"{AUDIO}{number}.mp3", self._mp3)

    def _serve_videos(self, stage, player, media, files):
        ytdlp = Ytdlp(stage)
        ytdlp.install(player.folder / "lib/yt-dlp.exe")
        audio = media.tone("served/video.m4a", seconds=20)
        ytdlp.videos = [Video("whole000000", "Whole", audio=audio, stream=files.videos[0]),
                        Video("streamOnly0", "Stream only", stream=audio),
                        Video("download000", "Download only", audio=audio), Video("unavailable", "Gone")]
        return [WATCH + video.id for video in ytdlp.videos]

    def _route(self, url, body):
        def answer(request):
            if self._random.random() < HONEST_SHARE:
                return request.reply(body)
            text = json.dumps(body) if isinstance(body, (dict, list)) else body
            self._misbehave(request, body.read_bytes() if isinstance(body, Path) else text.encode())

        return self._web.route(url, answer)

    def _misbehave(self, request, content):
        def send(length, *parts, status=200):
            request.begin(status, {"Content-Length": length, "Accept-Ranges": "bytes"})
            for part in parts:
                request.send(part)
                request.stall(0.1)

        half = len(content) // 2
        self._random.choice([
            lambda: None,
            lambda: request.reply(status=self._random.choice([204, 401, 404, 416, 500])),
            lambda: request.redirect(request.url),
            lambda: request.send(self._random.randbytes(200)),
            lambda: request.reply(damage(content, self._random)),
            lambda: send(len(content), content[:half], content[half:]),
            lambda: send(len(content), content[:half]),
            lambda: send(len(content), content, status=206),
            lambda: send(self._random.choice([half, -1, 1 << 40]), content),
        ])()

    def _never_answer_once(self, request):
        """The player waits half a minute for it, so it does not do that again when the address comes round again."""
        if self.stays_mute:
            self.stays_mute = False
            request.stall(60)
