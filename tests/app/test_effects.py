"""The effect keys, 3D audio's failures and the presets, from outside."""
import re
import shutil

import pytest

from stage import BUILD, win_path
from stage.audio import Audio

QUICK = {"Advanced": {"BufferSize": 200, "UpdatePeriod": 20}}
TONE_LEVEL = -15.05


def says(player, *steps):
    for key, text in steps:
        assert (key, player.hear(key)) == (key, text)


def wait_for_level(sound, change):
    with sound.record() as recorder:
        recorder.wait_for(lambda heard: abs(heard.level - TONE_LEVEL - change) < 0.3, f"the tone changed by {change} dB")


def test_the_keys_walk_through_what_is_switched_on(player):
    player.start(ini={"Effects": {"RateStepMode": 1}})
    says(player, ("Up", "Volume 100%"), ("Down", "Volume 98%"), ("]", "Volume 98%"),
         ("Ctrl+1", "Volume disabled"), ("]", "No parameters available"))
    player.press("Up")
    player.speech.assert_silent()
    says(player,
         ("Ctrl+2", "Pitch enabled"), ("Ctrl+3", "Tempo enabled"), ("Ctrl+4", "Rate enabled"),
         ("Up", "Pitch +1 semitones"), ("[", "Pitch +1 semitones"),
         ("]", "Tempo 0%"), ("Ctrl+Home", "Tempo -75%"), ("Ctrl+End", "Tempo 200%"), ("Backspace", "Tempo 0%"),
         ("]", "Rate 1.00x"), ("Up", "Rate 1.06x"), ("Down", "Rate 1.00x"),
         ("Ctrl+5", "Reverb: Freeverb"), ("]", "Reverb Mix 30%"),
         ("Ctrl+2", "Pitch disabled"), ("Ctrl+3", "Tempo disabled"), ("Ctrl+4", "Rate disabled"),
         ("Ctrl+5", "Reverb: DX8 Reverb"), ("]", "DX8 Reverb Time 1000ms"), ("]", "DX8 HF Ratio 0.50"),
         ("Ctrl+5", "Reverb: I3DL2 Reverb"), ("Down", "I3DL2 Room -1500mB"),
         ("]", "I3DL2 Decay 1.49s"), ("Down", "I3DL2 Decay 0.99s"), ("Ctrl+5", "Reverb: Off"))
    for key, name, first in [("Ctrl+6", "Echo", "Echo Delay 350ms"), ("Ctrl+7", "EQ", "EQ Preamp 0dB"),
                             ("Ctrl+8", "Compressor", "Comp Threshold -17dB"), ("Ctrl+9", "Stereo Width", "Stereo Width 110%"),
                             ("Ctrl+0", "Center Cancel", "Center Cancel 10%"), ("Ctrl+-", "Convolution", "Conv Mix 55%")]:
        says(player, (key, f"{name} enabled"), ("Up", first), (key, f"{name} disabled"))
    says(player, ("Ctrl+=", "3D Audio enabled"), ("]", "3D Blend 100%"), ("]", "3D Width 45 deg"), ("]", "3D Rotation 0 deg"),
         ("Ctrl+Home", "3D Rotation -180 deg"), ("Down", "3D Rotation 175 deg"),
         ("]", "3D Mode: Binaural"), ("Down", "3D Mode: 5.1 Surround"),
         ("]", "3D Rear Speaker: On"), ("Up", "3D Rear Speaker: Off"))

    # Switches are spoken even when values are not.
    player.restart(ini={"Speech": {"Effect": False}})
    player.speech.skip()
    player.press("Down")
    says(player, ("Ctrl+=", "3D Audio disabled"))
    player.exit()
    assert player.ini["DSPParams"].items() >= {"SpatialBlend": "95.00", "SpatialRotation": "175.00", "DX8ReverbHFRatio": "0.500"}.items()


def test_the_keys_change_what_is_heard_and_the_next_track_keeps_it(player, media, sound):
    impulse = media.ffmpeg("half.wav", "-f", "lavfi", "-i", "aevalsrc=0.5*eq(n\\,0):d=0.01")
    player.start(media.tone("a.wav", 1000, 90), media.tone("b.wav", 800, rate=48000),
                 ini={**QUICK, "DSPEffects": {"ConvolutionIR": win_path(impulse)}, "DSPParams": {"ConvolutionMix": 100}})
    wait_for_level(sound, 0)
    player.press("Ctrl+1", "Ctrl+7", "]", "]", "]", "Ctrl+Home")
    player.speech.wait("EQ Mid -15dB")
    wait_for_level(sound, -15)
    player.press("Ctrl+7", "Ctrl+0", "Ctrl+End")
    sound.wait_for_silence()

    player.press("Ctrl+0", "Ctrl+=", "]", "]", "]", *["Up"] * 18)
    with sound.record() as recorder:
        recorder.wait_for(lambda heard: heard.channel(0).level > heard.channel(1).level + 3, "the sound on the left")
    player.press("Ctrl+=", "Ctrl+-")
    wait_for_level(sound, -6)
    player.command("IDM_NEXT")
    sound.wait_for_tone(800)
    wait_for_level(sound, -6)


@pytest.mark.parametrize("legacy", [False, True], ids=["dsp", "legacy"])
def test_the_volume_follows_a_square_law(player, media, sound, legacy):
    player.start(media.tone(seconds=90),
                 ini={"Playback": {"Volume": 25, "VolumeStep": 25, "AllowAmplify": True}, "Advanced": {"LegacyVolume": legacy}})
    wait_for_level(sound, -24.1)
    assert player.hear("Up") == "Volume 50%"
    wait_for_level(sound, -12)
    says(player, ("Backspace", "Volume 100%"), ("Up", "Volume 125%"))
    wait_for_level(sound, 3.9)


def test_pitch_tempo_and_rate_each_change_their_own(player, media, sound):
    # Loud and soft take turns, twice a second.
    notes = media.ffmpeg("notes.wav", "-f", "lavfi", "-i", "aevalsrc=0.25*sin(2*PI*440*t)*(1-0.9*mod(floor(4*t)\\,2)):d=200")

    def wait_for(hertz, beats_per_second):
        def accept(heard):
            loudness = abs(heard.samples[:, 0])
            beat = Audio((loudness - loudness.mean())[:, None], heard.rate).pitch
            return abs(heard.pitch / hertz - 1) < 0.02 and abs(beat / beats_per_second - 1) < 0.1

        with sound.record() as recorder:
            recorder.wait_for(accept, f"{hertz} Hz, {beats_per_second} times a second", seconds=1)

    player.start(notes, ini={**QUICK, "Effects": {"Volume": False, "Pitch": True, "Tempo": True, "Rate": True}})
    player.press("Ctrl+End")
    wait_for(880, 2)
    player.press("Backspace", "]", "Ctrl+End")
    wait_for(440, 6)
    player.press("Backspace", "]", "Ctrl+End")
    wait_for(1760, 8)


def test_a_live_stream_refuses_tempo_and_rate(player, media, web, sound):
    def station(request):
        request.begin(headers={"Content-Type": "audio/mpeg", "icy-name": "Jazz"})
        request.send(tone)
        request.stall()

    tone = media.tone("live.mp3", options=["-write_xing", 0]).read_bytes()
    web.route("http://radio.example/jazz", station)
    player.start(media.write("jazz.m3u", "http://radio.example/jazz"),
                 ini={"Effects": {"Volume": False, "Tempo": True, "Rate": True}})
    sound.wait_for_tone(440)
    says(player, ("Up", "Not available for live streams"), ("]", "Rate 1.00x"),
         ("Ctrl+End", "Not available for live streams"), ("[", "Tempo 0%"))


def start_with_renderer(player, media, sound, fault):
    renderer = player.folder / "lib/phonon.dll"
    renderer.unlink()
    if fault != "missing":
        shutil.copyfile(BUILD / "stage/faulty_renderer.dll", renderer)
    player.start(media.tone(seconds=90), ini=QUICK, env={"RENDERER_FAULT": fault})
    sound.wait_for_tone(440)


@pytest.mark.parametrize("fault, message", {
    "missing": "Failed to load phonon.dll from lib\\ folder. Make sure phonon.dll is in the lib subfolder next to Lirabel.exe.",
    "context": "Steam Audio context creation failed (error 2). phonon.dll may be corrupt or incompatible.",
    "hrtf": "HRTF creation failed (error 1): tête manquante",
    "effect": "Binaural effect (L) creation failed (error 1).",
    "warm-up": "Steam Audio crashed with an illegal instruction (0xC000001D). Your CPU may not support the required instruction set.",
}.items(), ids=lambda text: text[:7])
def test_3d_audio_that_cannot_start_says_why_and_stays_off(player, media, sound, fault, message):
    start_with_renderer(player, media, sound, fault)
    for _ in range(2):
        player.press("Ctrl+=")
        assert player.dismiss("3D Audio Error") == message
        player.speech.wait("3D Audio disabled")
    wait_for_level(sound, 0)
    assert "3D Audio enabled" not in "".join(player.speech.said)


def test_a_crash_in_3d_audio_switches_it_off_and_the_sound_goes_on(player, media, sound):
    start_with_renderer(player, media, sound, "playing")
    for _ in range(2):
        player.press("Ctrl+=")
        player.speech.wait(re.compile(r".*3D Audio crashed at step 5 dot 160 with exception 0xC0000005\. 120 is fill.*"))
        wait_for_level(sound, 0)
    player.exit()
    assert player.ini["DSPEffects"]["SpatialAudio"] == "0"


def test_a_preset_is_saved_loaded_and_deleted_from_its_menu(player, media, sound):
    def pick(*captions):
        player.speech.skip()
        player.press("P")
        player.pick(*captions)

    def save(name, key="Enter"):
        pick("Save current as new preset...")
        dialog = player.dialog("Save Effect Preset")
        player.type(name)
        player.press(key)
        dialog.wait_closed()

    player.start(media.tone(seconds=90), ini={**QUICK, "Playback": {"Rate": 1.25}, "Effects": {"Volume": False, "Rate": True},
                                              "DSPEffects": {"EQ": True}, "DSPParams": {"EQPreamp": -9}})
    save("  R&B [soft]=1  ")
    player.speech.wait("Saved preset R&B _soft__1")
    for name, key in [("  ", "Enter"), ("Unwanted", "Escape")]:
        save(name, key)
        player.speech.assert_silent()

    player.press("Backspace", "Ctrl+7")
    sound.wait_for_tone(440)
    pick("R&&B _soft__1")
    player.speech.wait("Loaded preset R&B _soft__1")
    sound.wait_for_tone(550)
    wait_for_level(sound, -9)

    pick("Delete preset", "R&&B _soft__1")
    player.speech.wait("Deleted preset R&B _soft__1")
    player.press("P")
    assert [(item.text, item.enabled) for item in player.popup_menu() if item.text] == [
        ("(No presets saved)", False), ("&Save current as new preset...", True)]
    player.press("Escape")
    assert player.ini["Presets"] == {"Count": "0"}


def test_the_preset_dialogs_layout(player, look):
    player.start().command("IDM_PRESET_SAVE")
    look.check(player.dialog(), "save-preset")
