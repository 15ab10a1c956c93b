"""Files, folders and playlist files become the playlist."""
from stage import win_path

ANNOUNCING = {"Speech": {"TrackChange": 1}}


def saved_playlist(player):
    player.exit()
    return list(player.ini["Playlist"].values())


def test_playlist_files_are_read_line_by_line(player, media):
    song, inner = media.tone("é.mp3"), media.tone("album/disc/in.ogg")
    media.write("album/cover.jpg", b"")
    m3u = media.write("a.m3u", b"\xef\xbb\xbf#EXTM3U\r\n  \xc3\xa9.mp3\r\n\xe9.mp3\nalbum\n\\\\server\\share\\x.mp3\nHTTP://host/s")
    pls = media.write("b.pls", "[Playlist]\nFILE1=é.mp3\nFile2=http://host/t\nFile4=never.mp3".encode("cp1252"))
    player.start(m3u, pls, ini={"Playback": {"RememberState": 1}})
    assert saved_playlist(player) == [win_path(song), win_path(song), win_path(inner), r"\\server\share\x.mp3",
                                      "HTTP://host/s", win_path(song), "http://host/t"]


def test_the_open_dialog_takes_several_files_or_one_with_its_folder(player, media):
    a, b, c = (media.tone(f"{name}.mp3") for name in "abc")
    player.start(ini={"Playback": {"LoadFolder": 1, "RememberState": 1}} | ANNOUNCING)
    player.open("Ctrl+O").choose(a, c)
    player.speech.wait("a.mp3")
    assert player.hear("B") == "c.mp3"
    player.open("Ctrl+O").choose(b)
    player.speech.wait("b.mp3")
    assert sorted(saved_playlist(player)) == [win_path(path) for path in (a, b, c)]


def test_a_folder_is_scanned_and_sorted(player, media):
    first = media.tone("music/Z.MP3", options=["-f", "mp3"])
    media.tone("music/a/deep.flac")
    notes = media.write("music/b/notes.txt", "")
    player.start(ini=ANNOUNCING).open("Ctrl+Shift+O").choose(first.parent)
    player.speech.wait("Z.MP3, 2 files loaded")
    player.open("Ctrl+Shift+O").choose(notes.parent)
    player.speech.wait("No audio files found")
    assert player.hear("B") == "deep.flac"
