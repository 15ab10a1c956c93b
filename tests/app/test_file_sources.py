"""Files as the sound layer decodes them: lengths, seeks, tags and damage, down to the sample."""
import functools
import random
import struct

import numpy as np
import pytest
from pytest import approx

from stage import rare_formats as rare
from stage import win_path
from stage.sources import ALL, APE, ID3, ID3V2, MF, MP4, OGG, RIFF_INFO, WMA, Reading, misplacement, sweep

VBR = ["-q:a", 4]
BARE = ["-write_xing", 0, "-id3v2_version", 0]


@pytest.fixture
def read(stage):
    return functools.partial(Reading, stage.wine)


# The name, the encoder's options, and by how many frames the container's clock lets a seek and the length be out.
SEEKS = [
    ("constant.mp3", [], 0, 0), ("variable.mp3", VBR, 0, 0), ("bare.mp3", VBR + BARE, 0, 0),
    ("thin.mp3", ["-ar", 22050, "-b:a", "16k"], 0, 0), ("a.mp2", [], 0, 0), ("a.aac", ["-aac_pns", 0], 0, 0),
    ("a.m4b", ["-aac_pns", 0], 0, 1024), ("alac.m4a", ["-c:a", "alac"], 0, 0), ("a.ogg", [], 0, 0),
    ("a.opus", [], 0, 0), ("a.flac", [], 0, 0), ("a.wav", [], 0, 0), ("a.aiff", [], 0, 0), ("a.wv", [], 0, 0),
    ("a.wma", [], 45, 4096), ("a.webm", [], 48, 960),
]


@pytest.mark.parametrize("name, options, seek_slack, length_slack", SEEKS, ids=[row[0] for row in SEEKS])
def test_the_length_is_true_and_seeks_land_on_their_sample(read, media, name, options, seek_slack, length_slack):
    targets = [200003, 0, 77777, 700, 250000]
    reading = read(sweep(media, name, *options), ALL, *(step for at in targets for step in (f"seek:{at}", "read:4000")))
    whole, *pieces = reading.pieces
    assert whole.duration == approx(12, abs=0.06)
    assert reading.length == approx(len(whole.samples), abs=length_slack)
    for target, piece in zip(targets, pieces):
        distance, difference = misplacement(piece, whole, target)
        assert abs(distance) <= seek_slack and difference < 0.01, target


def test_an_mp3_has_no_gap_at_its_ends_and_a_seek_to_the_end_ends_it(read, media):
    reading = read(sweep(media, "a.mp3"), ALL, f"seek:{12 * 44100}", ALL, f"seek:{12 * 44100 - 10}", ALL)
    assert [len(piece.samples) for piece in reading.pieces] == [12 * 44100, 0, 10]
    original = read(sweep(media, "a.wav")).audio
    assert misplacement(reading.audio[1:1.1], original, 44100)[0] == 0


@pytest.mark.parametrize("options", [["-q:a", 9], ["-b:a", "8k"]], ids=["variable", "constant"])
def test_a_ten_hour_book_resumes_on_its_sample(read, media, options):
    chapter = sweep(media, "chapter.mp3", "-ac", 1, *options, *BARE, rate=8000)
    book = media.write("book.mp3", chapter.read_bytes() * 3000)
    whole = read(chapter).audio
    frames = len(whole.samples)
    reading = read(book, f"seek:{2900 * frames + 50000}", "read:4000")
    book.unlink()
    assert misplacement(reading.audio, whole, 50000)[0] == 0
    assert reading.length == approx(3000 * frames, rel=1e-4)


def test_the_rare_formats_seek(read, media):
    # A sine repeats itself, so the frames that are left tell where a seek has landed.
    for name, content in {"a.dsf": rare.dsf(440, 1), "a.dff": rare.dff(440, 1), "a.mod": rare.mod(440, 2.4),
                          "a.ape": rare.ape(440, 8), "a.mp1": rare.mp1(440, 3)}.items():
        reading = read(media.write(name, content), ALL, "seek:60000", ALL, "seek:0", ALL)
        whole, rest, again = (len(piece.samples) for piece in reading.pieces)
        assert reading.rate <= 96000 and reading.length == approx(whole, abs=reading.rate * 0.11), name
        assert (rest, again) == approx((whole - 60000, whole), abs=32), name


def test_a_chain_of_ogg_songs_is_one_file(read, media):
    songs = [media.tone("1.ogg", 440, 30, tags={"title": "One"}),
             media.tone("2.opus", 550, 2, 48000, 1, {"title": "Two"}),
             media.tone("3.oga", 660, 2, 22050, tags={"title": "Three"})]
    chain = media.write("chain.ogg", b"".join(song.read_bytes() for song in songs))
    reading = read(chain, ALL, f"seek:{33 * 44100}", ALL, f"seek:{31 * 44100}", "read:20000")
    whole, last, middle = reading.pieces
    assert (reading.length / 44100, whole.duration, last.duration) == approx((34, 34, 1), abs=0.002)
    parts = [whole[:30], whole[30:32], whole[32:], last, middle]
    assert [part.pitch for part in parts] == approx([440, 550, 660, 660, 550], abs=1)
    changes = [(round(frame / 44100), data) for frame, kind, data in reading.tag_events if kind == OGG][:3]
    for (second, data), expected in zip(changes, [(0, b"One"), (30, b"Two"), (32, b"Three")], strict=True):
        assert second == expected[0] and b"title=" + expected[1] in data


def test_a_change_of_format_keeps_pitch_and_length(read, media):
    parts = [media.tone("1.mp3", 440, 2), media.tone("2.mp3", 660, 2, rate=22050, channels=1)]
    reading = read(media.write("joined.mp3", b"".join(part.read_bytes() for part in parts)))
    assert (reading.audio[:2].pitch, reading.audio[2.2:].pitch) == approx((440, 660), abs=1)
    assert reading.audio.duration == approx(4.1, abs=0.1)
    assert reading.length == approx(len(reading.audio.samples), abs=2)


def test_channels_keep_their_places_and_none_is_lost_beyond_eight(read, media):
    def only(channel, count, name):
        waves = "|".join("0.5*sin(2*PI*440*t)" if i == channel else "0" for i in range(count))
        return read(media.ffmpeg(name, "-f", "lavfi", "-i", f"aevalsrc={waves}:d=1")).audio

    centre = only(2, 6, "surround.ogg")
    assert [not centre.channel(i).peak < 0.01 for i in range(6)] == [False, False, True, False, False, False]
    many = only(11, 12, "many.wav")
    assert many.samples.shape == (44100, 2) and many.pitch == approx(440, abs=1)


def test_a_long_path_with_any_letters_opens(read, media):
    file = media.tone("/".join(["Éдиная 音楽 🎵 " + "x" * 60] * 5) + "/100% #1.mp3", seconds=1)
    assert len(win_path(file)) > 300 and read(file).length == 44100


def test_bitrates(read, media):
    constant, variable, lossless = (sweep(media, "c.mp3", "-b:a", "192k"), sweep(media, "v.mp3", *VBR, *BARE),
                                    sweep(media, "a.flac"))
    for file, varies in [(constant, False), (variable, True), (lossless, True), (sweep(media, "a.wav"), False)]:
        reading = read(file, "read:1")
        kbps = file.stat().st_size / 12 / 125
        assert (reading.bitrate, reading.variable) == (approx(kbps, rel=0.02), varies), file.name


def test_each_container_hands_out_its_kind_of_list(read, media):
    tags = {"title": "Été", "artist": "Zoë", "track": "7"}
    for name, kind, track in [("a.ogg", OGG, "tracknumber"), ("a.opus", OGG, "tracknumber"),
                              ("a.flac", OGG, "tracknumber"), ("a.m4a", MP4, "track"), ("a.wma", WMA, "track"),
                              ("a.wv", APE, "track"), ("a.wav", RIFF_INFO, "track"), ("a.webm", MF, "track")]:
        texts = {text.lower() for text in read(media.tone(name, seconds=1, tags=tags), "read:1").texts(kind)}
        assert {"title=été", "artist=zoë", f"{track}=7"} <= texts, name


def test_id3_blocks_come_as_they_are_stored(read, media):
    mp3, wav = (media.tone(name, seconds=1, options=options).read_bytes()
                for name, options in [("t.mp3", BARE), ("t.wav", [])])
    tag, old = rare.id3v2({"TIT2": "Front", "TXXX": "x" * 700_000}), rare.id3v1("Back")
    both = read(media.write("both.mp3", tag + mp3 + rare.ape_tag({"Album": "Monkey"}) + old))
    assert (both.tag(ID3V2), both.tag(ID3), both.texts(APE)) == (tag, old, ["Album=Monkey"])
    assert both.length == len(both.audio.samples) == read(media.write("bare.mp3", mp3)).length

    tag = rare.id3v2({"TIT2": "Inside"})
    for name, content in {"a.wav": wav + b"id3 " + struct.pack("<I", len(tag)) + tag,
                          "a.dsf": rare.dsf(440, 0.1, tag)}.items():
        assert read(media.write(name, content)).tag(ID3V2) == tag, name
    aiff = media.tone("a.aiff", seconds=1, tags={"title": "Inside"}, options=["-write_id3v2", 1])
    assert b"Inside" in read(aiff).tag(ID3V2)

    liar = rare.id3v2({"TIT2": "Liar"}, claimed=2 ** 28 - 1)
    cut = read(media.write("liar.wav", wav + b"id3 " + struct.pack("<I", len(liar)) + liar))
    assert cut.tag(ID3V2) == rare.id3v2({"TIT2": "Liar"})
    oldest = read(media.write("v22.mp3", rare.id3v2({"TT2": "Café", "TP1": "Band"}, version=2) + mp3))
    assert {"title=Café", "artist=Band"} <= set(oldest.texts(MF))


def test_chapters_come_as_comments_numbered_from_one(read, media):
    marks = media.write("marks.txt", ";FFMETADATA1\n" + "".join(
        f"[CHAPTER]\nTIMEBASE=1/1000\nSTART={start}\nEND={start + 1250}\ntitle={title}\n"
        for start, title in [(0, "Début"), (1250, "End")]))
    for name in ["book.m4b", "book.opus"]:
        book = media.ffmpeg(name, "-f", "lavfi", "-i", "sine=d=2.5", "-i", marks, "-map_chapters", 1)
        assert [text for text in read(book).texts(OGG) if text.startswith("CHAPTER")] == [
            "CHAPTER001=00:00:00.000", "CHAPTER001NAME=Début", "CHAPTER002=00:00:01.250", "CHAPTER002NAME=End"], name
    written = {"CHAPTER001": "00:01:30.5", "CHAPTER002": "02:10"}
    texts = read(media.tone("a.flac", seconds=1, tags=written)).texts(OGG)
    assert {f"{name}={time}" for name, time in written.items()} <= set(texts)


@pytest.mark.parametrize("name", ["a.mp3", "a.aac", "a.m4a", "a.ogg", "a.opus", "a.flac", "a.wv"])
def test_damage_is_passed_over_without_noise(read, media, name):
    index_first = ["-movflags", "faststart"] if name == "a.m4a" else []
    content = bytearray(media.tone(name, seconds=20, options=index_first).read_bytes())
    noise = random.Random(name)
    for tenth in (3, 4, 5, 6):
        at = len(content) * tenth // 10
        content[at:at + 700] = noise.randbytes(700)
    heard = read(media.write(f"damaged-{name}", content[:len(content) * 19 // 20])).audio
    assert heard.duration > 10 and heard[-1:].pitch == approx(440, abs=2)
    assert heard.peak < 0.6


def test_samples_that_are_no_numbers_are_silenced(read, media):
    content = media.tone("float.wav", seconds=1, options=["-c:a", "pcm_f32le"]).read_bytes()
    heard = read(media.write("nan.wav", content[:-16] + struct.pack("<4f", np.nan, np.inf, -np.inf, 1e30))).audio
    assert heard.duration == 1 and heard.peak < 0.3


def test_what_is_not_sound_gives_its_error_and_opens_nothing_else(read, media, web):
    tone = media.tone("tone.ts", seconds=1)
    playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n" + "".join(
        f"#EXTINF:1,\n{entry}\n" for entry in [web.route("/tone.ts", tone), win_path(tone)]) + "#EXT-X-ENDLIST\n"
    unreadable = {"empty.mp3": b"", "random.mp3": random.Random(1).randbytes(900_000),
                  "random.mod": random.Random(2).randbytes(9000),
                  "head.flac": media.tone("a.flac").read_bytes()[:60],
                  "cut.m4a": media.tone("a.m4a").read_bytes()[:9000],
                  "tag.mp3": rare.id3v2({"TIT2": "x"}, claimed=2 ** 28 - 1), "playlist.mp3": playlist}
    for name, content in unreadable.items():
        assert read(media.write(name, content)).error == 41, name
    assert web.requests == []
    assert read(media.folder / "missing.mp3").error == read(media.folder).error == 2
    assert read(media.tone("odd.wav", seconds=1, options=["-c:a", "adpcm_yamaha"])).error == 44
    assert read(media.write("really-flac.mp3", media.tone("b.flac", seconds=1).read_bytes())).length == 44100
