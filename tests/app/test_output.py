"""The sound layer on the real sound devices."""
from stage import wait_until


def test_playback_goes_on_when_its_device_disappears(player, media, sound):
    player.start(media.tone("a.mp3", hertz=660), ini={"Playback": {"DeviceName": "Headphones"}})
    sound.wait_for_tone(660, "Headphones", tolerance=0.001)
    sound.unplug("Headphones")
    sound.wait_for_tone(660)

    sound.unplug("Speakers")
    assert player.hear("U") == "Muted"


def test_the_device_is_closed_in_a_pause_and_opened_again(player, media, sound):
    player.start(media.tone("a.flac", hertz=660, rate=96000, channels=1))
    sound.wait_for_tone(660, tolerance=0.001)
    player.press("Space")
    wait_until(lambda: sound.listen(1.5).silent, "a silence long enough to close the device")
    player.press("Space")
    assert abs(sound.wait_for_tone(660).peak - 0.25) < 0.01
