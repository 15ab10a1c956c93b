"""The Playlist Manager, Jump to Time, Open URL, Song History and Bookmarks, by keys alone."""
import re

import pytest

from stage import wait_for, win_path

LB_GETHORIZONTALEXTENT = 0x193


@pytest.fixture
def songs(media):
    return [media.tone(f"{name}.mp3", hertz) for name, hertz in zip("abcd", [300, 500, 700, 900])]


def names(listbox):
    return "".join(re.fullmatch(rf"{number}\. (.).*", row)[1] for number, row in enumerate(listbox.rows, 1))


def with_rows(player, table, *rows):
    player.start().exit()
    for row in rows:
        player.sql(f"INSERT INTO {table} VALUES (NULL, {', '.join('?' * len(row))})", *row)


@pytest.mark.parametrize("key", ["Ctrl+P", "Ctrl+U", "J", "Ctrl+M", "Ctrl+Shift+H"])
def test_layout(player, songs, look, key):
    player.start(*songs).hear("M")
    look.check(player.open(key), f"player-{key}")


# Every window that can be resized, by its key, and its smallest size in pixels at 100 %. Radio and Podcasts need more
# height than that for their pages, as much as the font and the frames ask: here, those of the stage at 100 and 150 %.
MINIMA = {"Ctrl+P": (350, 200), "Ctrl+M": (300, 200), "Ctrl+Shift+H": (300, 200),
          "Ctrl+R": {96: (300, 216), 144: (450, 306)}, "Ctrl+Shift+P": {96: (400, 269), 144: (600, 380)},
          "Ctrl+S": (300, 200), "Ctrl+Y": (400, 300)}


@pytest.mark.parametrize("dpi", [96, 144])
def test_each_window_can_be_made_as_small_as_its_minimum_and_no_smaller(player, stage, ytdlp, dpi):
    stage.set_dpi(dpi)
    player.start()
    for key, size in MINIMA.items():
        dialog = player.open(key)
        dialog.resize(1, 1)
        expected = size[dpi] if isinstance(size, dict) else tuple(each * dpi // 96 for each in size)
        assert dialog.rect.size == expected, key
        player.press("Escape")
        dialog.wait_closed()


def test_the_playlist_is_edited_while_its_entry_plays_on(player, songs, media, sound, desktop):
    player.start(*songs).press("B")
    entries = player.open("Ctrl+P", "Playlist Manager").focus
    assert (names(entries), entries.selected_rows) == ("abcd", [1])

    player.press("Shift+Down", "Alt+Down", "Alt+Down")
    assert (names(entries), entries.selected_rows) == ("adbc", [2, 3])
    player.press("Home")
    assert player.hear("Delete") == "1 removed"

    desktop.clipboard.files = [media.tone("folder/x.flac").parent, media.write("list.m3u", "a.mp3")]
    assert player.hear("Ctrl+V") == "1 files pasted"
    desktop.clipboard.text = f"  https://radio.example/y \r\n\r\nHTTP://no\nnothing.mp3\r{win_path(songs[0])}" + "\nx" * 20000
    assert player.hear("Ctrl+V") == "2 files pasted"
    assert (names(entries), entries.selected_rows) == ("dxhabc", [2])

    player.command("IDM_NEXT")
    sound.wait_for_tone(700)
    wait_for(lambda: entries.selected_rows, [5])
    player.press("Home", "Enter")
    sound.wait_for_tone(900)
    assert not player.dialogs


def test_the_rows_follow_a_playlist_that_is_replaced_from_outside(player, songs):
    entries = player.start(*songs).open("Ctrl+P").focus
    player.start_another(songs[3]).wait_exit()
    wait_for(lambda: entries.rows, ["1. d.mp3"])
    player.press("Ctrl+A")
    assert player.hear("Delete") == "1 removed"
    player.press("Alt+S")
    assert player.dismiss("Save Playlist") == "Playlist is empty."
    player.press("Escape")
    assert player.hear("0") == "Filename: d.mp3"


def test_without_follow_the_selection_stays_where_it_was_left(player, songs, sound):
    entries = player.start(*songs, ini={"Playback": {"PlaylistFollow": 0}}).open("Ctrl+P", "Playlist Manager").focus
    player.press("Down")
    player.command("IDM_NEXT")
    sound.wait_for_tone(500)
    player.command("IDM_NEXT")
    sound.wait_for_tone(700)
    assert entries.selected_rows == [1]


def test_a_saved_playlist_is_whole_or_the_old_file_stays(player, media, desktop):
    song = media.tone("é.mp3")
    player.start(media.write("in.m3u", "é.mp3\nhttp://host/s")).open("Ctrl+P")
    saved = song.with_name("out.m3u")
    player.press("Alt+S")
    player.dialog(lambda title: title != "Playlist Manager").choose(saved)
    player.speech.wait("Playlist saved")
    content = f"\ufeff#EXTM3U\r\n{win_path(song)}\r\nhttp://host/s\r\n".encode()
    assert saved.read_bytes() == content

    with desktop.holding([saved]):
        player.press("Alt+S")
        chooser = player.dialog(lambda title: title != "Playlist Manager")
        player.type(win_path(saved))
        player.press("Enter")
        player.dismiss(button="IDYES")
        chooser.wait_closed()
        assert player.dismiss("Error") == "Failed to save playlist."
    player.speech.assert_silent()
    assert saved.read_bytes() == content and not list(saved.parent.glob("out.m3u?*"))


def test_jump_to_time(player, media):
    player.start(media.tone(seconds=100)).press("C", "Home")
    for offered, typed, reached in [("0:00", "1:05", "1:05"), ("1:05", "junk", "1:05"), ("1:05", "7.5", "0:07")]:
        assert player.open("J", "Jump to Time").focus.text == offered
        player.type(typed)
        player.press("Enter")
        assert player.hear("Ctrl+Shift+E") == reached


def test_open_url_offers_a_copied_address(player, media, web, sound, desktop):
    url = web.route("https://files.example/a.mp3", media.tone("a.mp3", 700))
    player.start()
    for copied, offered in [("files.example", ""), (url + "?" + "x" * 3_000_000, (url + "?").ljust(2047, "x")), (url + "\r\n", url)]:
        desktop.clipboard.text = copied
        assert player.open("Ctrl+U", "Open URL").focus.text == offered
        player.press("Enter" if offered == url else "Escape")
    sound.wait_for_tone(700)
    assert player.hear("0") == f"URL: {url}"


def test_song_history_copies_and_clears(player, desktop):
    long = "W" * 120
    with_rows(player, "song_history", (long, 0), ("Old - Song", 86400), ("Zoë - New", 1_700_000_000))
    dialog = player.start(env={"TZ": "UTC"}).open("Ctrl+Shift+H", "Song History")
    history = dialog.focus
    assert history.rows == ["Zoë - New\t2023-11-14 22:13:20", "Old - Song\t1970-01-02 00:00:00",
                            f"{long}\t1970-01-01 00:00:00"]
    # A title past the time column pushes its time one tab stop on, and the list scrolls that far.
    assert history.send(LB_GETHORIZONTALEXTENT) > len(long) * 8
    player.press("Down")
    assert (player.hear("Ctrl+C"), desktop.clipboard.text) == ("Song copied", "Old - Song")

    for answer, left in (("IDNO", 3), ("IDYES", 0)):
        player.press("Alt+L")
        assert player.dismiss(button=answer) == "Clear all song history?"
        wait_for(lambda: history.count, left)
    player.press("Enter")
    dialog.wait_closed()


def test_bookmarks_jump_within_their_own_file_only(player, songs, media, sound):
    book, gone = media.tone("book.flac", [1100, 1300], seconds=20), songs[0].with_name("gone.mp3")
    with_rows(player, "bookmarks", (win_path(book), 21, 1), (win_path(gone), 20, 2), (win_path(songs[0]).upper(), 12, 3))
    player.start(media.write("list.m3u", "a.mp3\ngone.mp3\nb.mp3")).press("C")
    marks = player.open("Ctrl+M", "Bookmarks").focus
    assert marks.rows == ["A.MP3 @ 0:12"]
    player.press("Enter")
    assert player.hear("Ctrl+Shift+E") == "0:12"

    def choose_from_all(*keys):
        dialog = player.open("Ctrl+M")
        player.press("Alt+S", "Down", *keys)
        return dialog.focus

    choose_from_all("Down")
    player.press("Enter", "C")
    assert player.title == "Lirabel - b.mp3" and player.hear("Ctrl+Shift+E") < "0:15"
    choose_from_all("End")
    player.press("Enter")
    assert sound.record().wait_for(lambda heard: not heard.silent).pitch == pytest.approx(1300, rel=0.02)

    marks = choose_from_all("End")
    assert player.hear("Delete") == "Bookmark removed"
    assert (marks.rows, marks.selection) == (["A.MP3 @ 0:12", "gone.mp3 @ 0:20"], 1)


@pytest.mark.parametrize("language, said",
                         [("en", "Failed to remove bookmark"), ("fr", "Impossible de supprimer le signet")])
def test_a_bookmark_that_cannot_be_deleted_stays_and_says_so(player, desktop, language, said):
    with_rows(player, "bookmarks", ("a.mp3", 1, 1))
    # Another program that keeps the library open for reading only: the player can read it, not write it.
    with desktop.holding([player.database_path]):
        marks = player.start(ini={"General": {"Language": language}}).open("Ctrl+M").focus
        assert player.hear("Delete") == said
        assert (marks.rows, marks.selection) == (["a.mp3 @ 0:01"], 0)
        player.exit()
    assert player.sql("SELECT path FROM bookmarks") == [("a.mp3",)]
