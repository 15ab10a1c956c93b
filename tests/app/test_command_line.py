"""Files named on the command line, of the first start or of a later one."""
import struct

from stage import wait_for, win_path
from stage.hands import wide

WM_COPYDATA = 0x4A


def saved_playlist(player):
    player.exit()
    return [path for key, path in player.ini["Playlist"].items() if key != "Count"]


def test_arguments_become_the_playlist_by_their_full_paths(player, media, sound):
    first, second, third = (media.tone(name) for name in ("один.wav", "sub/two.wav", "sub/three.wav"))
    media.write("sub/list.m3u", "two.wav\nthree.wav\n")
    player.start("один.wav", "missing.wav", "sub\\list.m3u", cwd=media.folder, ini={"Playback": {"RememberState": True}})
    sound.wait_for_tone(440)
    assert saved_playlist(player) == [win_path(path) for path in (first, second, third)]


def test_a_second_start_hands_its_files_over_from_its_own_folder(player, media, sound):
    files = [media.tone("日本.wav", 660), media.tone("next.wav", 880)]
    player.start(media.tone("old.wav"), ini={"Playback": {"RememberState": True, "AllowMultipleInstances": True}})
    player.start_another("日本.wav", "missing.wav", "next.wav", cwd=media.folder).wait_exit()
    sound.wait_for_tone(660)
    assert saved_playlist(player) == [win_path(path) for path in files]


def test_one_file_brings_its_folder_with_load_folder(player, media):
    media.tone("one/a.wav"), media.tone("two/d.wav")
    player.start(media.tone("one/b.wav"), ini={"Playback": {"LoadFolder": True}})
    assert player.title == "Lirabel - b.wav"
    player.press("Z")
    wait_for(lambda: player.title, "Lirabel - a.wav")
    player.start_another(media.tone("two/c.wav")).wait_exit()
    wait_for(lambda: player.title, "Lirabel - c.wav")
    player.press("B")
    wait_for(lambda: player.title, "Lirabel - d.wav")


def test_a_forwarded_path_is_read_only_within_its_stated_size(player, media):
    short, long = (wide(win_path(media.tone(name))) for name in ("a.wav", "a.wav.wav"))
    kernel = player.start(ini={"Playback": {"RememberState": True}}).window.inside("kernel32")
    address = kernel.LocalAlloc(0, len(long), pointer=True)
    kernel.RtlMoveMemory(address, long, len(long))

    ignored = [(1, 0, 0), (1, 8, 0), (1, 0, address), (1, 1, address), (3, len(long), address)]
    for kind, size, data in [*ignored, (1, len(short) - 2, address)]:
        assert player.window.send(WM_COPYDATA, 0, struct.pack("QIQ", kind, size, data)) == 1
    wait_for(lambda: player.title, "Lirabel - a.wav")
    assert len(saved_playlist(player)) == 1
