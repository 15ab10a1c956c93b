"""The Options dialog: from each control to the settings file and to the running program."""
import re
import struct

import numpy as np

import pytest
from pytest import approx
from test_background import CLASSES, TOGGLE_MUTE, TOGGLE_SHUFFLE, bindings, wait_in_front
from test_midi import FLUTE, REST, SF2, exported, midi_file, note, played  # noqa: F401, the fixture

from stage import wait_for, win_path
from stage.menus import plain

PAGES = ["Playback", "Recording", "Downloads", "Speech", "Movement", "Global Hotkeys", "Effects", "Advanced", "YouTube",
         "SoundTouch", "Speedy", "Signalsmith", "MIDI"]
BM_SETCHECK, HKM_GETHOTKEY, HOTKEYF_CONTROL_ALT_EXTENDED = 0xF1, 0x402, 0xE

# How a check box's text begins, and its key.
BOXES = {
    "Allow volume": "Playback/AllowAmplify", "Remember playback": "Playback/RememberState",
    "Bring window": "Playback/BringToFront", "Load all": "Playback/LoadFolder", "Minimize": "Playback/MinimizeToTray",
    "Show track": "Playback/ShowTitleInWindow", "Auto-advance": "Playback/AutoAdvance",
    "Follow": "Playback/PlaylistFollow", "Check for": "Playback/CheckForUpdates",
    "Allow multiple": "Playback/AllowMultipleInstances", "Register all": "Playback/RegisterFileTypes",
    "Organize": "Downloads/OrganizeByFeed",
    "Announce": "Speech/TrackChange", "Speak volume": "Speech/Volume", "Speak effect": "Speech/Effect",
    **{f"{count} {unit}": f"Movement/Seek{count}{unit[0]}" for unit, counts in
       {"second": (1, 5, 10, 30), "minute": (1, 5, 10, 30), "hour": (1,), "track": (1, 5, 10)}.items()
       for count in counts},
    "1 chapter": "Movement/ChapterSeek",
    "Volume (": "Effects/Volume", "Pitch": "Effects/Pitch", "Tempo (": "Effects/Tempo", "Playback Rate": "Effects/Rate",
    "Echo": "DSPEffects/Echo", "EQ (": "DSPEffects/EQ", "Compressor": "DSPEffects/Compressor",
    "Stereo": "DSPEffects/StereoWidth", "Center": "DSPEffects/CenterCancel", "3D": "DSPEffects/SpatialAudio",
    "Convolution": "DSPEffects/Convolution",
    "Legacy": "Advanced/LegacyVolume", "Disable batch": "Advanced/DisableBatchDelay",
    "Anti-alias": "SoundTouch/AntiAliasFilter", "Quick": "SoundTouch/QuickAlgorithm",
    "Prevent": "SoundTouch/PreventClick", "Enable nonlinear": "Speedy/NonlinearSpeedup", "Use sinc": "MIDI/SincInterp",
}

# How a field's label begins: what is typed into it, its key, and what the file then holds.
FIELDS = {
    "Output device": ("H", "Playback/DeviceName", "Headphones"),
    "Remember position": ("4", "Playback/RememberPosMinutes", "45"),
    "Rewind": ("1x500", "Playback/RewindOnPauseMs", "1500"),
    "Volume step": ("5", "Playback/VolumeStep", "5"),
    "Output folder": ("C:\\Записи", "Recording/Path", "C:\\Записи"),
    "Filename": ("{year} show", "Recording/Template", "{year} show"),
    "Format": ("O", "Recording/Format", "2"),
    "Bitrate": ("3", "Recording/Bitrate", "320"),
    "Step": ("S", "Effects/RateStepMode", "1"),
    "Reverb": ("I", "Effects/ReverbAlgorithm", "3"),
    "Buffer size": ("3", "Advanced/BufferSize", "300"),
    "Update period": ("2", "Advanced/UpdatePeriod", "200"),
    "Tempo/pitch": ("S", "Advanced/TempoAlgorithm", "1"),
    "Bass": ("20", "Advanced/EQBassFreq", "20.0"),
    "Mid ": ("5000", "Advanced/EQMidFreq", "5000.0"),
    "Treble": ("2000", "Advanced/EQTrebleFreq", "2000.0"),
    "YouTube Data": ("s3cret", "YouTube/ApiKey", None),
    "AA filter": ("6", "SoundTouch/AAFilterLength", "64"),
    "Interpolation": ("L", "SoundTouch/Algorithm", "0"),
    "Sequence": ("200", "SoundTouch/SequenceMs", "200"),
    "Seek window": ("0", "SoundTouch/SeekWindowMs", "0"),
    "Overlap": ("50", "SoundTouch/OverlapMs", "50"),
    "Quality": ("C", "Signalsmith/Preset", "1"),
    "Tonality": ("8000", "Signalsmith/TonalityLimit", "8000"),
    "SoundFont": ("C:\\a.sf2", "MIDI/SoundFont", "C:\\a.sf2"),
    "Max voices": ("1000", "MIDI/MaxVoices", "1000"),
}


def stored(player, name):
    section, key = name.split("/")
    return player.ini[section][key]


def open_page(player, page="Playback"):
    dialog = player.open("Ctrl+,", "Options")
    return turn_to(dialog, page)


def turn_to(dialog, page):
    dialog["IDC_OPTIONS_TABS"].select(PAGES.index(page))
    return dialog


def confirm(player, dialog):
    dialog["IDC_OPTIONS_TABS"].set_focus()
    player.press("Enter")
    dialog.wait_closed()


def controls_named(dialog, names):
    """By the name that a screen reader gives them: a button's own text, or the text before a field."""
    found, before = {}, ""
    for control in dialog.children:
        kind = control.kind
        text = plain(control.text) if kind in ("static", "button") else ""
        if kind != "static":
            found |= {name: control for name in names if (text or before).startswith(name)}
        before = text if kind == "static" else ""
    assert found.keys() == set(names)
    return found


def test_layout_and_audit(player, look):
    player.start(ini=bindings("3,37,31"))
    dialog = player.open("Ctrl+,")
    assert not dialog.find("msctls_updown32"), "the tabs do not fit"
    turn_to(dialog, "Global Hotkeys")["IDC_HOTKEY_ADD"].click()
    look.check(player.dialog("Add Global Hotkey"), "assign-hotkey")
    look.check(dialog, "options")
    player.command("IDM_AUDIT_LAYOUT")
    assert player.dismiss() == {"en": "No truncated controls found.", "fr": "Aucun contrôle tronqué."}[look.language]
    assert not (player.folder / "layout_audit.txt").exists()


def test_the_audit_reports_controls_that_are_too_narrow(player):
    program = player.folder / "Lirabel.exe"
    image = program.read_bytes()
    for control, kind in ((561, 0x80), (1104, 0x82), (502, 0x85)):
        # In a dialog template the width and the height come before the id and the class.
        position = image.rindex(struct.pack("IHH", control, 0xFFFF, kind))
        image = image[:position - 4] + struct.pack("H", 20) + image[position - 2:]
    program.write_bytes(image)

    player.start(ini={"General": {"Language": "fr"}}).command("IDM_AUDIT_LAYOUT")
    message = player.dismiss("Vérification de la disposition")
    path = player.folder / "layout_audit.txt"
    report = path.read_bytes().decode()
    assert re.sub(r"needs \d+", "needs N", report) == (
        '\ufeffContrôles tronqués :\r\n\r\n  [561] Button — "Éch&o" (needs N px, has 30 px)\r\n'
        '  [1104] Static — "0 pour automatique, 4000-8000 pour la parole, 8000-16000 ..."'
        ' (needs N px, has 30 px)\r\n')
    assert message == path.read_text("utf-8-sig") + f"\nRapport enregistré dans :\n{win_path(path)}"


def test_every_field_is_set_by_keys_saved_and_shown_again(player):
    dialog = player.start().open("Ctrl+,", "Options")
    tabs, fields = dialog.focus, controls_named(dialog, FIELDS)
    assert tabs.rows == PAGES and not fields["Bitrate"].enabled
    keys = {control: FIELDS[name][0] for name, control in fields.items()}
    for _ in PAGES:
        player.press("Tab")
        while (focus := dialog.focus) != tabs:
            player.type(keys.pop(focus, ""))
            player.press("Tab")
        player.press("Right")
    assert not keys
    shown = {name: control.text for name, control in fields.items()}
    confirm(player, dialog)
    assert {key: stored(player, key) for _, key, value in FIELDS.values() if value} == {
        key: value for _, key, value in FIELDS.values() if value}
    assert "s3cret" not in stored(player, "YouTube/ApiKey")

    dialog = player.restart().open("Ctrl+,", "Options")
    assert {name: control.text for name, control in controls_named(dialog, FIELDS).items()} == shown


def test_every_check_box_has_a_key_of_its_own(player):
    player.start()
    expected = None
    # Each box gets the bits of its number, one per round, so that no two can be mixed up unnoticed.
    for bit in range((len(BOXES) + 1).bit_length()):
        dialog = open_page(player)
        boxes = controls_named(dialog, BOXES)
        assert expected in (None, {name: box.checked for name, box in boxes.items()})
        expected = {name: bool(number >> bit & 1) for number, name in enumerate(BOXES, 1)}
        for name, box in boxes.items():
            box.send(BM_SETCHECK, expected[name])
        confirm(player, dialog)
        assert {name: stored(player, key) == "1" for name, key in BOXES.items()} == expected


def test_bad_numbers_and_cancel_lose_nothing(player, desktop):
    long_folder = "C:\\" + "d" * 400
    player.start(ini={"Playback": {"VolumeStep": 3, "RewindOnPauseMs": 700}, "Downloads": {"Path": long_folder}})
    dialog = open_page(player)
    player.press("Alt+A", "Alt+W")
    assert dialog["IDC_ALLOW_AMPLIFY"].checked and dialog.focus == dialog["IDC_REWIND_ON_PAUSE"]
    player.type("5")
    player.press("Escape")

    dialog = open_page(player, "Recording")
    assert dialog["IDC_RECORDING_FOLDER"].text.endswith("\\Music")
    desktop.clipboard.text = "x" * 100_000
    player.press("Alt+T", "Ctrl+V")
    for control, text in {"IDC_REWIND_ON_PAUSE": "12abc", "IDC_EQ_BASS": "19", "IDC_EQ_MID": "-300", "IDC_SEQUENCE": "",
                          "IDC_OVERLAP": str(2**64 + 5), "IDC_TONALITY_LIMIT": "20001", "IDC_MAX_VOICES": "0"}.items():
        dialog[control].text = text
    confirm(player, dialog)
    expected = {"Playback/AllowAmplify": "0", "Playback/RewindOnPauseMs": "700", "Playback/VolumeStep": "2",
                "Advanced/EQBassFreq": "50.0", "Advanced/EQMidFreq": "1000.0", "SoundTouch/SequenceMs": "82",
                "SoundTouch/OverlapMs": "8", "Signalsmith/TonalityLimit": "0", "MIDI/MaxVoices": "128",
                "Downloads/Path": long_folder, "Recording/Template": "x" * 511}
    assert {key: stored(player, key) for key in expected} == expected

    dialog = open_page(player)
    dialog["IDC_REWIND_ON_PAUSE"].text = "2147483648"
    confirm(player, dialog)
    assert stored(player, "Playback/RewindOnPauseMs") == "0"


def test_ok_reaches_what_is_playing(player, media, sound, speech, desktop):
    desktop.registry.set(CLASSES + ".wav", "", "Other.Player")
    player.start(media.tone(seconds=120), ini={"Playback": {"AllowAmplify": 1, "Volume": 150},
                                               "Recording": {"Path": media.folder}, "DSPParams": {"EQBass": -12}})
    assert player.hear("R") == "Recording started"

    def change(page, *keys):
        dialog = open_page(player, page)
        player.press(*keys)
        confirm(player, dialog)

    def wait_for_level(decibels, device="Speakers"):
        with sound.record(device) as recorder:
            recorder.wait_for(lambda heard: abs(heard.level - decibels) < 1, f"{decibels} dB")

    change("Playback", "Alt+A", "Alt+T")
    assert speech.wait() == "Volume 100%"
    assert player.title == "Lirabel" and player.status[2].endswith("REC")
    assert stored(player, "Playback/DeviceName") == ""
    wait_for_level(-15)

    change("Movement", "Alt+5", "Alt+3")
    assert player.hear(",") == "30 seconds"

    # The equaliser starts with the frequency that was typed beside it.
    dialog = open_page(player, "Effects")
    player.press("Alt+Q")
    dialog["IDC_EQ_BASS"].text = "440"
    confirm(player, dialog)
    wait_for_level(-27)

    assert player.hear("U") == "Muted"
    for _ in ("on", "off"):
        change("Advanced", "Alt+L")
        assert sound.listen(0.3).silent
    player.press("U")

    change("Playback", "Tab", "H")
    wait_for_level(-27, "Headphones")
    sound.wait_for_silence()

    dialog = open_page(player)
    dialog["IDC_REGISTER_FILE_TYPES"].click()
    confirm(player, dialog)
    assert desktop.registry.get(CLASSES + ".wav") == "Lirabel.AudioFile"
    desktop.registry.set(CLASSES + ".mp3", "", "Other.Player")
    dialog = open_page(player)
    dialog["IDC_REGISTER_FILE_TYPES"].click()
    confirm(player, dialog)
    assert [desktop.registry.get(CLASSES + extension) for extension in (".wav", ".mp3")] == [None, "Other.Player"]


def test_the_reverb_starts_at_once_and_the_buffer_size_with_the_next_file(player, media, sound):
    beeps = media.ffmpeg("beeps.wav", "-f", "lavfi", "-i", "aevalsrc=0.25*sin(2*PI*440*t)*lt(mod(t\\,0.2)\\,0.1):d=120")
    player.start(beeps, media.tone(hertz=600, seconds=120), ini={"Advanced": {"BufferSize": 100}})

    def choose(page, control, item):
        dialog = open_page(player, page)
        dialog[control].select(item)
        confirm(player, dialog)

    for item, dry in ((1, False), (0, True)):
        choose("Effects", "IDC_REVERB", item)
        with sound.record() as recorder:
            recorder.wait_for(lambda heard: not heard.silent and (len(heard.gaps(0.09)) >= 4) == dry,
                              "gaps between the beeps" if dry else "the gaps filled", seconds=1)

    # What has been buffered is still heard as it was.
    choose("Advanced", "IDC_BUFFER_SIZE", 5)
    player.press("B", "Ctrl+1", "Ctrl+2")
    sound.wait_for_tone(600)
    with sound.record() as recorder:
        player.press("Ctrl+End")
        recorder.wait_for(lambda heard: abs(heard.pitch - 1200) < 20, "the higher pitch")
    assert abs(recorder.audio[1:1.3].pitch - 600) < 10


def test_what_fails_is_said(player, sound, speech):
    player.database_path.write_bytes(b"no database" * 100)
    dialog = open_page(player.start(), "Advanced")
    assert player.hear("Alt+O") == "Failed to save the order"

    turn_to(dialog, "Playback")["IDC_OUTPUT_DEVICE"].select("Headphones")
    sound.unplug("Headphones")
    confirm(player, dialog)
    assert speech.wait() == "Failed to switch audio device"
    assert stored(player, "Playback/DeviceName") == ""


def test_the_chosen_font_and_voices_take_effect_at_the_next_start(player, media, sound):
    # With one voice the loud A would give way to the soft E.
    song = media.write("a.mid", midi_file([*note(REST, FLUTE, 69, length=50),
                                           *note(REST + 0.1, FLUTE, 76, velocity=60, length=50)]))
    broken = media.write("broken.sf2", SF2.read_bytes()[:100_000])
    dialog = open_page(player.start(ini={"MIDI": {"SoundFont": win_path(SF2)}}), "MIDI")
    player.open("Alt+B", "Select SoundFont file").choose(broken)
    wait_for(lambda: dialog["IDC_SOUND_FONT"].text, win_path(broken))
    dialog["IDC_MAX_VOICES"].text = "1"
    confirm(player, dialog)
    player.start_another(song).wait_exit()
    sound.wait_for_tone(440)
    assert sound.listen(1).pitch == approx(440, rel=0.01)

    player.restart(song, wait=False)
    assert player.dismiss().endswith("Required codec is not available.")


def test_a_song_plays_through_an_sfz_instrument_chosen_here(player, media, sound, stage, exported):
    song = media.write("a.mid", midi_file(note(REST, FLUTE, 81, length=30)))
    instrument = exported / "Flute TB.sfz"
    dialog = open_page(player.start(), "MIDI")
    player.open("Alt+B", "Select SoundFont file").choose(instrument)
    wait_for(lambda: dialog["IDC_SOUND_FONT"].text, win_path(instrument))
    confirm(player, dialog)
    player.exit()
    player.start(song)
    sound.wait_for_tone(880, tolerance=0.05)
    heard = sound.listen(1.2)
    # The SoundFont it came from plays the same flute at the same pitch.
    reference = played(stage, song, SF2, 2)[REST + 0.5:]
    print(f"heard {heard}, from the SoundFont {reference}")
    assert abs(1200 * np.log2(heard.pitch / reference.pitch)) < 5
    assert abs(heard.level - reference.level) < 6


def test_the_buttons_that_act_at_once_outlast_cancel(player, media, sound, speech):
    player.start().exit()
    player.sql("INSERT INTO radio_favorites (name, url, created, sort_order) VALUES ('a', 'http://a', 0, 2)")
    player.sql("INSERT INTO podcast_subscriptions (name, feed_url, last_updated, sort_order) VALUES ('a', 'b', 0, 3)")
    player.start(media.tone(), ini={"DSPEffects": {"Convolution": 1}, "DSPParams": {"ConvolutionMix": 100}})
    sound.wait_for_tone(440)
    dialog = open_page(player, "Advanced")
    assert player.hear("Alt+O") == "Order reset to alphabetical"
    for table in ("radio_favorites", "podcast_subscriptions"):
        assert player.sql(f"SELECT sort_order FROM {table}") == [(0,)]

    silence = media.ffmpeg("room.wav", "-f", "lavfi", "-i", "anullsrc", "-t", 0.1)
    for impulse in (silence, media.write("broken.wav", "no sound")):
        turn_to(dialog, "Effects")["IDC_IMPULSE_BROWSE"].click()
        player.dialog("Select Impulse Response file").choose(impulse)
        sound.wait_for_silence()
    assert player.dismiss("Error") == "Unsupported file format."
    assert dialog["IDC_IMPULSE_FILE"].text == "room.wav"

    turn_to(dialog, "Downloads")
    player.open("Alt+B", lambda title: title != "Options").choose(media.folder)
    wait_for(lambda: dialog["IDC_DOWNLOADS_FOLDER"].text, win_path(media.folder))
    player.press("Escape")
    player.exit()
    assert (stored(player, "DSPEffects/ConvolutionIR"), stored(player, "Downloads/Path")) == (win_path(silence), "")


def test_the_language_changes_there_and_back(player):
    player.start(ini={"Playback": {"Shuffle": 1}})
    for key, notice, menu, language in (
            ("Down", "Le changement de langue sera complet après le redémarrage.", "&Fichier", "fr"),
            ("Up", "Language change will fully apply after restart.", "&File", "en")):
        dialog = open_page(player)
        player.press("Alt+G", key, "Enter")
        assert player.dismiss("Lirabel") == notice
        dialog.wait_closed()
        assert (player.menu[0].text, stored(player, "General/Language")) == (menu, language)
        confirm(player, open_page(player))
    assert player.menu["Playback"].items["Shuffle"].checked


def test_a_language_chosen_in_full_screen_brings_no_menu_bar_back(player, media, sound):
    player.start(media.video())
    sound.wait_for_tone(440)
    assert player.hear("F11") == "Fullscreen"
    dialog = open_page(player)
    player.press("Alt+G", "Down", "Enter")
    player.dismiss("Lirabel")
    dialog.wait_closed()
    wait_in_front(player)
    assert not player.menu
    player.press("F11")
    wait_for(lambda: player.menu.texts[:1], ["&Fichier"])


def test_hotkeys_are_added_edited_disabled_and_removed(player, media, sound, speech):
    def hear(hotkey, expected):
        player.press(hotkey, wait=False)
        assert speech.wait() == expected

    player.start(media.tone(), ini=bindings("junk", f"14,255,{TOGGLE_MUTE}"))
    dialog = open_page(player, "Global Hotkeys")
    rows = dialog["IDC_HOTKEY_LIST"]
    assign = player.open("Alt+A", "Add Global Hotkey")
    player.press("End", "Enter")
    assert player.dismiss("Error") == "Please enter a hotkey."
    player.press("J", "Enter")
    assert player.dismiss("Error") == "Global hotkeys require at least one modifier key (Ctrl, Alt, or Shift)."
    player.press("Ctrl+Alt+Left", "Enter")
    assign.wait_closed()
    assert rows.rows == ["Ctrl+Shift+Win+0xFF - Toggle Mute", "Ctrl+Alt+Left - Toggle Mute"]
    hear("Ctrl+Alt+Left", "Muted")

    player.press("Alt+R")
    wait_for(lambda: (rows.rows, rows.selection), (["Ctrl+Shift+Win+0xFF - Toggle Mute"], 0))
    assign = player.open("Alt+A", "Add Global Hotkey")
    player.press("End", "Tab", "Ctrl+Alt+Left", "Enter")
    assign.wait_closed()
    hear("Ctrl+Alt+Left", "Unmuted")

    dialog["IDC_HOTKEYS_ENABLED"].set_focus()
    player.press("Space")
    dialog["IDC_HOTKEY_EDIT"].set_focus()
    assign = player.open("Space", "Edit Global Hotkey")
    assert assign["IDC_HOTKEY_KEYS"].send(HKM_GETHOTKEY) == HOTKEYF_CONTROL_ALT_EXTENDED << 8 | 0x25
    player.press("Up", "Up", "Tab", "Ctrl+Shift+J", "Enter")
    assign.wait_closed()
    assert player.ini["Hotkeys"] == {"Enabled": "0", "Count": "2", "Hotkey0": f"14,255,{TOGGLE_MUTE}",
                                     "Hotkey1": f"6,74,{TOGGLE_SHUFFLE}"}
    player.press("Ctrl+Shift+J", "MediaStop", wait=False)
    sound.wait_for_silence()
    speech.assert_silent()

    dialog["IDC_HOTKEYS_ENABLED"].click()
    player.press("Escape")
    hear("Ctrl+Shift+J", "Shuffle on")
