"""What the number keys and the chapter unit say."""
import re

import pytest

from stage import rare_formats as rare
from stage import wait_for, wait_until

TAGS = {"title": "Été 🎵", "artist": "Zoë", "album": "Songs", "date": "1999", "track": "7", "genre": "Jazz", "comment": "Live"}
CHAPTERS = ";FFMETADATA1\n" + "".join(
    f"[CHAPTER]\nTIMEBASE=1/1000\nSTART={start}\nEND={end}\ntitle={title}\n"
    for start, end, title in [(0, 10001, "Début"), (10001, 20000, "Two"), (20000, 30000, "End")])


def shown(player, key, caption):
    dialog = player.open(f"Shift+{key}", caption)
    text = dialog.focus.text
    player.press("Enter")
    dialog.wait_closed()
    return text


@pytest.mark.parametrize("name", ["a.flac", "a.opus", "a.m4a", "a.wma", "a.wv", "a.mp3"])
def test_tags_are_spoken_from_every_kind(player, media, name):
    player.start(media.tone(name, tags=TAGS, options=["-id3v2_version", "3"] if name == "a.mp3" else []))
    assert [player.hear(key) for key in "1234560"] == ["Zoë - Été 🎵", "Artist: Zoë", "Album: Songs", "Year: 1999", "Track: 7",
                                                       "Genre: Jazz", f"Filename: {name}"]
    assert player.title == "Lirabel - Zoë - Été 🎵"


def test_an_old_tag_the_format_and_the_duration(player, media):
    sound = media.tone("a.mp3", seconds=65, channels=1, options=["-b:a", "128k", "-id3v2_version", "0"]).read_bytes()
    fields = [b"Caf\xe9".ljust(30), b"Band".ljust(30), bytes(30), b"1987", b"Note".ljust(29, b"\0"), bytes([3, 32])]
    player.start(media.write("old.mp3", sound + b"TAG" + b"".join(fields)))
    assert [player.hear(key) for key in "13456789"] == [
        "Band - Café", "No album", "Year: 1987", "Track: 3", "Genre: Classical", "Comment: Note", "128 kbps, 44100 Hz, mono",
        "Duration: 1 minutes, 5 seconds"]
    assert [shown(player, 2, "Artist"), shown(player, 6, "Genre"), shown(player, 8, "Bitrate"), shown(player, 9, "Duration")] == [
        "Band", "32", "128 kbps, 44100 Hz, Mono", "1:05"]


def test_a_file_whose_header_gives_no_length_is_timed_once_it_has_been_read_through(player, media):
    # Ten minutes could not be played through in the time that the length is waited for.
    player.start(media.write("a.wv", rare.unsized_wavpack(media.tone("sized.wv", seconds=600).read_bytes())))
    wait_for(lambda: player.hear("9"), "Duration: 10 minutes, 0 seconds")
    assert shown(player, 9, "Duration") == "10:00"
    # Until the length is known there is nothing to seek within.
    player.press("C")
    player.open("J", "Jump to Time")
    player.type("9:30")
    player.press("Enter")
    assert [player.hear("Ctrl+Shift+E"), player.hear("Ctrl+Shift+R")] == ["9:30", "0:30"]


def unsized_wavpack(media):
    return rare.unsized_wavpack(media.tone("sized.wv", seconds=600).read_bytes())


def cut_ogg(media):
    # Loud noise makes the last packets long.
    whole = media.ffmpeg("whole.oga", "-f", "lavfi", "-i", "sine=440:d=600", "-f", "lavfi", "-i", "anoisesrc=d=3",
                         "-filter_complex", "concat=v=0:a=1", "-ac", 1, "-c:a", "flac", "-frame_size", 65535)
    return rare.cut_in_long_packet(whole.read_bytes())


def unsummarised_mp3(media):
    return media.tone("a.mp3", seconds=600, options=["-q:a", 2, "-write_xing", 0]).read_bytes()


MP3_ESTIMATE = re.compile("^Duration: (9 minutes, 59|10 minutes, 0) seconds$")


# The share drops while the read-through is in that part of the file, and comes back. Until the read-through is done
# an MP3 file's length is estimated from its frames; its first two minutes of frames are read as it opens.
@pytest.mark.parametrize("name, untimed, part, meanwhile, spoken, shown_as", [
    ("a.wv", unsized_wavpack, (1 / 2, 3 / 4), "Unknown duration", "10 minutes, 0 seconds", "10:00"),
    ("a.oga", cut_ogg, (1 / 2, 3 / 4), "Unknown duration", "10 minutes, 1 seconds", "10:01"),
    ("a.mp3", unsummarised_mp3, (1 / 2, 3 / 4), MP3_ESTIMATE, "10 minutes, 0 seconds", "10:00"),
    ("opening.mp3", unsummarised_mp3, (1 / 16, 1 / 8), MP3_ESTIMATE, "10 minutes, 0 seconds", "10:00")])
def test_a_file_is_timed_only_by_a_read_through_that_got_to_its_end(player, media, share, name, untimed, part, meanwhile,
                                                                     spoken, shown_as):
    content = untimed(media)
    path = share.write(name, content)
    share.hold(path, round(len(content) * part[0]), round(len(content) * part[1]))
    player.start(path, wait=False)
    wait_until(lambda: share.held, "the read-through to reach that part")
    share.drop()
    wait_until(lambda: share.failed, "a read to fail")
    player.wait_ready()
    wait_for(lambda: player.hear("9"), meanwhile, timeout=1)
    share.restore()
    wait_for(lambda: player.hear("9"), f"Duration: {spoken}")
    assert shown(player, 9, "Duration") == shown_as
    player.open("J", "Jump to Time")
    player.type("9:30")
    player.press("Enter")
    assert player.hear("Ctrl+Shift+E") == "9:30"


def test_a_recording_of_a_station_whose_last_song_was_cut_off_is_timed_whole_from_its_first_song(player, media):
    first = media.ffmpeg("first.oga", "-f", "lavfi", "-i", "sine=660:d=60", "-ac", 1, "-c:a", "flac").read_bytes()
    player.start(media.write("recording.oga", first + cut_ogg(media)))
    wait_for(lambda: player.hear("9"), "Duration: 11 minutes, 1 seconds")
    player.open("J", "Jump to Time")
    player.type("10:30")
    player.press("Enter")
    assert player.hear("Ctrl+Shift+E") == "10:30"


def test_with_nothing_open_every_question_gets_an_answer(player):
    player.start()
    assert {player.hear(key) for key in "0123456789"} == {"Nothing playing"}
    assert player.status == ["--:-- / --:--", "Vol: 100%", ""]
    player.command("IDM_LOADED_PLUGINS")
    loaded, failed = player.dismiss("Loaded Plugins").splitlines()
    assert loaded.startswith("Loaded: bassflac.dll, bassopus.dll") and failed == "Failed: basscd.dll"


def test_layout(player, media, look):
    look.check(player.start(media.tone(tags={"title": "A long title " * 20})).open("Shift+1"), "text",
               unlabelled=["IDC_TEXT_VIEW"])


@pytest.mark.parametrize("name", ["a.mp3", "a.m4b"])
def test_the_chapter_unit(player, media, sound, name):
    plain = media.tone("plain.wav", [300, 500, 700], seconds=10)
    book = media.ffmpeg(name, "-i", plain, "-i", media.write("chapters.txt", CHAPTERS), "-map_chapters", 1)
    player.start(book, plain).press("C", "Home")
    assert [player.hear(key) for key in [".", "Right", "Left", "Left", "Right", "Right"]] == [
        "1 chapter", "Chapter 2: Two", "Chapter 1: Début", "Beginning", "Chapter 2: Two", "Chapter 3: End"]
    player.press("X")
    sound.wait_for_tone(700)

    player.press("B", "Right")
    player.speech.assert_silent()
    assert player.hear(".") == "5 seconds"


def test_chapters_that_a_file_counts_from_zero_are_all_heard(player, media):
    marks = {"CHAPTER000": "00:00:00.000", "CHAPTER000NAME": "Début", "CHAPTER001": "00:00:10.000",
             "CHAPTER001NAME": "Two"}
    player.start(media.tone("book.flac", seconds=20, tags=marks)).press("C", "Home")
    assert [player.hear(key) for key in [".", "Right", "Left", "Left"]] == [
        "1 chapter", "Chapter 2: Two", "Chapter 1: Début", "Beginning"]
