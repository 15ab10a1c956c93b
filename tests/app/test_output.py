"""The sound layer on the real sound devices."""
from stage import wait_until
from stage.sound import DEVICES


def test_playback_goes_on_when_its_device_disappears(player, media, sound):
    player.start(media.tone("a.mp3", hertz=660), ini={"Playback": {"DeviceName": "Headphones"}})
    sound.wait_for_tone(660, "Headphones", tolerance=0.001)
    sound.unplug("Headphones")
    sound.wait_for_tone(660)

    sound.unplug("Speakers")
    wait_until(lambda: "Playing" not in player.status[2], "playback to stall")
    assert player.hear("H") == "Shuffle on"
    sound.reset()
    wait_until(lambda: any(not sound.listen(0.2, device).silent for device in DEVICES), "sound on a device that is back")


def test_the_sound_goes_on_while_wine_s_server_is_held_up(player, media, sound):
    # Wine's server holds every call for some tens of milliseconds while it saves the registry; this holds it longer.
    player.start(media.tone("a.mp3", hertz=660))
    with sound.record() as recorder:
        recorder.wait_for(lambda heard: not heard.silent)
        # The sound starts with 70 ms decoded and the rest of the buffer is filled behind it, by reads that wait for
        # Wine's server too: a hold before it is full is a stall longer than the buffer, which is heard.
        recorder.next(1.0)
        start = recorder.now
        for _ in range(3):
            player.stage.wine.hold_server(0.15)
            recorder.next(0.2)
        assert recorder.audio[start:].gaps(at_least=0.001) == []


def test_the_device_is_closed_in_a_pause_and_opened_again(player, media, sound):
    player.start(media.tone("a.flac", hertz=660, rate=96000, channels=1))
    sound.wait_for_tone(660, tolerance=0.001)
    player.press("Space")
    wait_until(lambda: sound.listen(1.5).silent, "a silence long enough to close the device")
    player.press("Space")
    assert abs(sound.wait_for_tone(660).peak - 0.25) < 0.01


def test_with_no_device_at_all_a_file_is_refused_until_one_is_chosen(player, media, sound):
    player.start(media.tone("a.mp3", hertz=660))
    sound.wait_for_tone(660)
    player.press("A")
    headphones = next(item.text for item in player.popup_menu() if "Headphones" in item.text)
    for device in DEVICES:
        sound.unplug(device)
    player.pick(headphones)
    player.speech.wait("Failed to switch audio device")
    player.press("X")
    assert player.dismiss("Lirabel") == "Failed to create tempo stream."
    assert player.status[2] == ""

    sound.reset()
    player.press("A")
    player.pick(headphones)
    player.speech.wait(f"Switched to {headphones}")
    player.press("X")
    sound.wait_for_tone(660, "Headphones")
