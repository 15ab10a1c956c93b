"""The player out of sight: global hotkeys, the tray icon and file associations."""
import struct

from stage import wait_for, wait_until, win_path

CTRL, SHIFT = 2, 4
TOGGLE_WINDOW, YOUTUBE, TOGGLE_SHUFFLE, DEVICE_MENU, TOGGLE_MUTE = 33, 34, 36, 37, 38
WM_SYSCOMMAND, SC_MINIMIZE, WM_TRAY_ICON, WM_LBUTTONDBLCLK, WM_RBUTTONUP = 0x112, 0xF020, 0x40A, 0x203, 0x205
NIM_MODIFY, NIM_DELETE = 1, 2
CLASSES = "Software\\Classes\\"


def bindings(*entries, **more):
    return {"Hotkeys": {"Count": len(entries), **{f"Hotkey{i}": entry for i, entry in enumerate(entries)}, **more}}


def wait_in_front(player):
    window = player.window
    wait_until(lambda: window.visible and not window.minimized and window.desktop.foreground == window.focus == window)


def toggle_window(player, visible):
    """Shows or hides the window with its hotkey, letting go of the keys as a hand would, once it has moved."""
    with player.holding("Ctrl+Shift+W"):
        if not visible:
            wait_for(lambda: player.window.visible, False)
            return
        wait_in_front(player)
        # As its window takes the display's focus, Wine lets go of the keys that the display holds no longer (it never
        # saw these). Until it has, a key pressed next could lose its Ctrl.
        wait_until(lambda: not player.held("Ctrl"))


def test_hotkeys_and_media_keys_work_from_the_tray(player, media, sound, speech, desktop):
    user, held_elsewhere = desktop.hands.user32, (CTRL | SHIFT, ord("K"))
    assert user.RegisterHotKey(None, 1, *held_elsewhere)
    try:
        player.start(media.tone("a.wav", 300), media.tone("b.wav", 500), ini=bindings(
            "6,74", "6,74,39", "6,74,-1", f"6,75,{TOGGLE_MUTE}", f"6,74,{TOGGLE_SHUFFLE}", f"6,87,{TOGGLE_WINDOW}",
            Count=2_000_000_000))
        player.press("Ctrl+H")
        assert not player.window.visible
        player.press("Ctrl+Shift+K", "MediaNext", wait=False)
        sound.wait_for_tone(500)
    finally:
        user.UnregisterHotKey(None, 1)
    for key, hertz in (("MediaPlayPause", None), ("MediaPrevious", 300), ("MediaStop", None)):
        player.press(key, wait=False)
        sound.wait_for_tone(hertz) if hertz else sound.wait_for_silence()
    player.press("Ctrl+Shift+J", wait=False)
    assert speech.wait() == "Shuffle on"

    for visible in (True, False, True):
        toggle_window(player, visible)
    assert player.hear("H") == "Shuffle off"


def test_what_a_hotkey_opens_over_a_dialog_takes_keys_and_gives_them_back(player, ytdlp, speech, desktop):
    player.start(ini=bindings(f"6,89,{YOUTUBE}", f"6,68,{DEVICE_MENU}"))
    prompt = player.open("Ctrl+U", "Open URL")

    def wait_for_prompt():
        wait_until(lambda: desktop.foreground == prompt and prompt.focus and prompt.focus.kind == "edit")

    player.press("Ctrl+Shift+D", wait=False)
    player.pick("Headphones")
    speech.wait("Switched to Headphones")
    wait_for_prompt()

    player.press("Ctrl+Shift+Y", wait=False)
    youtube = player.dialog("YouTube")
    player.type("jazz")
    player.hear("Enter", "No results or search failed")
    player.press("Tab")
    assert youtube.focus == youtube["IDC_YOUTUBE_RESULTS"]
    player.press("Escape")
    youtube.wait_closed()
    wait_for_prompt()


def test_the_tray_icon_brings_the_window_back_and_exits(player, media, desktop):
    def tell_taskbar(action):
        size, icon_id = 976, 1
        record = struct.pack("I4xQI", size, player.window.handle, icon_id).ljust(size, b"\0")
        return player.window.inside("shell32").Shell_NotifyIconW(action, record)

    def has_icon():
        return bool(tell_taskbar(NIM_MODIFY))

    player.start()
    assert not has_icon()
    player.window.post(WM_SYSCOMMAND, SC_MINIMIZE)
    assert has_icon() and not player.window.visible
    player.window.post(WM_TRAY_ICON, 1, WM_LBUTTONDBLCLK)
    wait_in_front(player)
    assert has_icon()

    # A taskbar that restarts has lost its icons.
    tell_taskbar(NIM_DELETE)
    assert not has_icon()
    player.window.post(desktop.hands.user32.RegisterWindowMessageW("TaskbarCreated"))
    assert has_icon()

    player.press("Ctrl+H")
    player.start_another(media.tone()).wait_exit()
    wait_in_front(player)

    player.press("Ctrl+Down", "Ctrl+H")
    player.window.post(WM_TRAY_ICON, 1, WM_RBUTTONUP)
    assert player.popup_menu().texts == ["&Restore", "", "&Play/Pause", "&Stop", "P&revious", "&Next", "", "E&xit"]
    player.press("X")
    player.wait_exit()
    assert player.ini["Playback"]["Volume"] == "98"

    player.start(ini={"Playback": {"MinimizeToTray": 0}}).window.post(WM_SYSCOMMAND, SC_MINIMIZE)
    assert player.window.visible and not has_icon()


def test_file_types_are_registered_at_the_start(player, desktop):
    registry = desktop.registry
    registry.set(CLASSES + ".mp3", "", "Other.Player")
    registry.set(CLASSES + ".wav", "", "lirabel.audiofile")
    player.start()
    assert registry.get(CLASSES + ".mp3") == "Other.Player"

    player.restart(ini={"Playback": {"RegisterFileTypes": 1}})
    assert {registry.get(CLASSES + extension) for extension in (".mp3", ".wav", ".m4v")} == {"Lirabel.AudioFile"}
    command = registry.get(CLASSES + r"Lirabel.AudioFile\shell\open\command")
    assert command == f'"{win_path(player.folder / "Lirabel.exe")}" "%1"'
