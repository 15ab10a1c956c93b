"""What the monkey opens: sound, MIDI, video and lists, some of it broken and some of it changing while it plays."""
from app.test_midi import TUNE, midi_file

FORMATS = ["wav", "mp3", "flac", "ogg", "opus", "m4a", "aac", "wma", "wv", "aiff"]
CHAPTERS = {"CHAPTER001": "00:00:00", "CHAPTER001NAME": "One", "CHAPTER002": "00:00:10", "CHAPTER002NAME": "Two"}
TAGS = {"title": "Café 🎷", "artist": "Ansi & Söhne", "album": "%s %n", "comment": "x" * 3000}


def damage(content, random):
    """The content cut, with holes, or replaced by noise."""
    at = random.choice([0, 3, 40, random.randrange(len(content) + 1)])
    noise = random.randbytes(random.choice([1, 16, 4000]))
    return random.choice([content[:at], content[:at] + noise + content[at + len(noise):], content[at:], noise])


class Files:
    def __init__(self, media, random):
        self._random = random
        self.folder = media.folder
        self.steady = media.tone("steady.wav", seconds=120, rate=8000, channels=1)
        self.impulse = media.tone("impulse.wav", seconds=0.2)
        self.song = media.write("song.mid", midi_file(TUNE))
        self.sounds = [*(media.tone(f"tone.{extension}", seconds=20, tags=TAGS) for extension in FORMATS),
                       media.tone("chapters.ogg", seconds=70, rate=22050, channels=1, tags=CHAPTERS),
                       media.tone("surround.flac", seconds=5, rate=96000, channels=6),
                       media.tone("instant.wav", seconds=0.05), self.impulse, self.song]
        self.videos = [media.video("film.mkv", seconds=20), media.video("clip.mp4", seconds=1)]
        self._subtitles = media.write("words.srt", "1\n00:00:00,000 --> 00:00:20,000\nHello\n")
        self._originals = {path: path.read_bytes() for path in self.sounds + self.videos}
        # These copies are the ones that get spoilt.
        self._fickle = {media.write(f"fickle/{path.name}", self._originals[path]): path for path in self._originals}

    def pick(self):
        (kind,) = self._random.choices([self.sounds, list(self._fickle), self.videos, [self.song]], [10, 6, 1, 1])
        return self._random.choice(kind)

    def pick_expendable(self):
        """To be opened or overwritten."""
        fickle = self._random.choice(list(self._fickle))
        return self._random.choice([fickle, self._subtitles, self.folder / "saved.m3u"])

    def spoil_one(self):
        """Damages, removes or restores a file in place, whether or not the program has it open."""
        path = self._random.choice(list(self._fickle))
        original = self._originals[self._fickle[path]]
        if self._random.random() < 0.25:
            path.unlink(missing_ok=True)
        else:
            path.write_bytes(original if self._random.random() < 0.3 else damage(original, self._random))

    def write_playlist(self, entries):
        path = self.folder / "list.m3u8"
        path.write_text("\n".join(entries))
        return path
