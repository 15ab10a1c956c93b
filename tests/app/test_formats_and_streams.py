"""Every format and kind of stream, measured at the sound device, and what is said when one cannot be played."""
import functools
import random
import re

import numpy as np
import pytest
from pytest import approx

from stage import rare_formats as rare
from stage import wait_for, wait_until
from stage.stations import Icecast, live_playlist, serve_hls

SECONDS = 1.2
ANNOUNCE = {"Speech": {"TrackChange": 1}}


def heard(audio, hertz):
    """The pitch of the tone near `hertz`, and for how long it sounds; silences inside it do not count."""
    step = audio.rate // 100
    windows = np.lib.stride_tricks.sliding_window_view(audio.samples.sum(axis=1), 4 * step)[::step]
    strength = np.abs(windows @ (np.hanning(4 * step) * np.exp(2j * np.pi * hertz * np.arange(4 * step) / audio.rate)))
    sounding = np.flatnonzero(strength > strength.max() / 2) / 100
    return audio[sounding[0]:sounding[-1]].pitch, len(sounding) / 100


def assert_tones(audio, pitches, seconds):
    for hertz in pitches:
        assert heard(audio, hertz) == (approx(hertz, rel=0.005), approx(seconds, abs=0.1)), hertz


def play(player, media, *entries, **options):
    player.start(media.write("list.m3u", "\n".join(map(str, entries))), **options)


def encoded(*options, **shape):
    return lambda media, name, hertz: media.tone(name, hertz, SECONDS, options=options, **shape)


def written(writer):
    return lambda media, name, hertz: media.write(name, writer(hertz, SECONDS))


def filmed(media, name, hertz):
    return media.video(name, hertz, SECONDS)


FORMATS = {
    "lossy": {"a.mp1": written(rare.mp1), "a.mp2": encoded(rate=32000), "a.mp3": encoded(rate=22050, channels=1),
              "a.ogg": encoded(), "a.opus": encoded(rate=48000), "a.aac": encoded(), "a.m4a": encoded(),
              "a.m4b": encoded(), "a.m4r": encoded("-f", "ipod"), "a.wma": encoded(), "a.wmv": filmed,
              "a.mp4": filmed},
    "lossless": {"a.ape": written(rare.ape), "a.mod": written(rare.mod),
                 "a.wav": encoded("-c:a", "pcm_s24le", rate=192000),
                 "a.aiff": encoded(rate=11025), "a.flac": encoded(channels=6), "a.oga": encoded(), "a.wv": encoded(),
                 "a.alac": encoded("-c:a", "alac", "-f", "ipod"), "a.dsf": written(rare.dsf),
                 "a.dff": written(rare.dff)},
}


@pytest.mark.parametrize("family", FORMATS)
def test_each_format_plays_at_its_pitch_for_its_length(player, media, sound, family):
    pitches = [400 + 150 * i for i in range(len(FORMATS[family]))]
    for (name, make), hertz in zip(FORMATS[family].items(), pitches):
        make(media, name, hertz)
    media.tone("end.wav", 3000)
    with sound.record() as recorder:
        play(player, media, *FORMATS[family], "end.wav")
        wait_for(lambda: player.title, re.compile("end"), timeout=60)
        sound.wait_for_tone(3000)
    assert_tones(recorder.audio, pitches, SECONDS)


def test_a_station_on_icecast_announces_each_title_when_it_is_heard(player, media, sound, speech):
    first, second = (media.tone(f"{hertz}.mp3", hertz, 4, options=["-b:a", "128k", "-write_xing", 0]).read_bytes()
                     for hertz in (440, 660))
    with Icecast() as icecast, sound.record() as recorder:
        url, source = icecast.broadcast("/live", "audio/mpeg", "Night Radio")
        icecast.set_title("/live", "Zoë - One")
        source.sendall(first)
        play(player, media, url, ini=ANNOUNCE)
        speech.wait("Zoë - One")
        icecast.set_title("/live", "Band - Two")
        source.sendall(second + first)
        speech.wait("Band - Two")
        announced = recorder.now
        assert [player.hear(key) for key in "239"] == ["Artist: Band", "Station: Night Radio", "Live stream"]
        sound.wait_for_tone(440)
    # The second title was there at once, but its song only after the four seconds of the first.
    assert 3.7 < recorder.audio[:announced].trimmed().duration
    assert_tones(recorder.audio, [660], 4)


def test_an_ogg_station_on_icecast_goes_on_across_songs(player, media, sound, speech):
    songs = [media.tone(f"{hertz}.ogg", hertz, 3, rate, tags={"artist": "A", "title": hertz},
                        options=["-page_duration", 100000]).read_bytes()
             for hertz, rate in [(440, 44100), (660, 22050), (880, 48000)]]
    with Icecast() as icecast, sound.record() as recorder:
        url, source = icecast.broadcast("/live.ogg", "application/ogg", "Ogg Radio")
        source.sendall(songs[0])
        play(player, media, url, ini=ANNOUNCE)
        source.sendall(songs[1] + songs[2])
        for hertz in (440, 660, 880):
            speech.wait(f"A - {hertz}")
        sound.wait_for_tone(880)
    assert_tones(recorder.audio, [660], 3)


@pytest.mark.parametrize("live", [True, False], ids=["live", "on demand"])
def test_hls(player, media, web, sound, live):
    url, playlist = serve_hls(web, media.folder / "hls",
                              media.tone(hertz=[440, 660, 880, 1100, 1100, 1100], seconds=2.5))
    if live:
        web.route(url, live_playlist(playlist))
    with sound.record() as recorder:
        play(player, media, url)
        assert player.hear("9") == ("Live stream" if live else "Duration: 15 seconds")
        sound.wait_for_tone(1100 if live else 880)
    assert_tones(recorder.audio, [660, 880] if live else [440, 660], 2.5)


def test_a_remote_file_has_a_length_and_tags_and_seeks(player, media, web, sound):
    episode = media.tone("a.mp3", [440, 660, 880], 60, tags={"title": "Episode"}, options=["-q:a", 5])
    play(player, media, web.route("https://podcast.example/a.mp3", episode))
    sound.wait_for_tone(440)
    assert [player.hear(key) for key in "19"] == ["Episode", "Duration: 3 minutes, 0 seconds"]
    for hertz in (660, 880):
        player.press(*["Right"] * 12)
        sound.wait_for_tone(hertz, tolerance=0.005)


def test_a_server_that_turns_the_first_tries_down_still_plays(player, media, web, sound):
    def turning_down(refusals, content, tries, request):
        tries.append(request)
        if len(tries) <= refusals:
            request.reply(status=503)
        else:
            request.reply(content)

    player.start()
    # Two tries as a file, then two that read it as it comes, which has no length, and then no more.
    for refusals, hertz, said in [(1, 440, "Duration: 20 seconds"), (3, 660, "Live stream"), (4, 880, None)]:
        tries = []
        content = media.tone(f"{hertz}.mp3", hertz, 20).read_bytes()
        url = web.route(f"http://podcast.example/{hertz}.mp3",
                        functools.partial(turning_down, refusals, content, tries))
        dialog = player.open("Ctrl+U", "Open URL")
        player.type(url)
        player.press("Enter")
        if said is None:
            assert player.dismiss("Lirabel") == f"Cannot play URL:\n{url}\n\nError: Could not connect to URL. (code 2)"
            assert len(tries) == 4
        else:
            dialog.wait_closed()
            sound.wait_for_tone(hertz)
            assert player.hear("9") == said


def test_a_server_that_lets_the_time_out_pass_is_not_waited_for_again(player, web):
    tries = []

    def silent(request):
        tries.append(request)
        request.stall()

    url = web.route("http://silent.example/a.mp3", silent)
    player.start().open("Ctrl+U", "Open URL")
    player.type(url)
    player.press("Enter", wait=False)
    box = player.dialog("Lirabel", timeout=60)
    assert box.message.endswith("(code 40)") and len(tries) == 1
    box.answer("IDOK")


def test_a_station_that_runs_dry_is_silent_and_goes_on_and_one_that_hangs_up_gives_way(player, media, web, sound):
    parts = [media.tone(f"{hertz}.mp3", hertz, seconds).read_bytes() for hertz, seconds in [(440, 2), (660, 2)]]
    may_go_on = []

    def station(request):
        request.begin()
        request.send(parts[0])
        while not may_go_on:
            request.stall(0.05)
        request.send(parts[1])

    with sound.record() as recorder:
        play(player, media, web.route("http://radio.example/", station), media.tone("next.wav", 880).name)
        wait_until(lambda: not recorder.audio.silent, "the station")
        sound.wait_for_silence()
        assert player.hear("9") == "Live stream"
        may_go_on.append(True)
        sound.wait_for_tone(880)
    assert_tones(recorder.audio, [440, 660], 2)


def test_what_cannot_be_played_is_explained(player, media, web):
    files = {"random.mp3": (random.Random(1).randbytes(50000), "Unsupported file format."),
             "empty.flac": (b"", "Unsupported file format."),
             "odd.wav": (media.tone(seconds=1, options=["-c:a", "adpcm_yamaha"]).read_bytes(),
                         "Required codec is not available.")}
    cases = [(media.write(name, content), f"Cannot play file:\n{name}\n\n{text}")
             for name, (content, text) in files.items()]
    for name, answer, text in [("gone", lambda request: request.reply(status=404),
                                "Could not connect to URL. (code 2)"),
                               ("page", "<html>Off air</html>",
                                "Unsupported stream format. Check bass_aac.dll is in lib folder. (code 41)")]:
        url = web.route(f"http://radio.example/{name}", answer)
        cases.append((media.write(f"{name}.m3u", url), f"Cannot play URL:\n{url}\n\nError: {text}"))
    player.start()
    for file, message in cases:
        other = player.start_another(file)
        assert player.dismiss("Lirabel") == message
        other.wait_exit()
