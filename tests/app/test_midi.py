"""MIDI files through real SoundFonts, heard at the device and compared with the host's fluidsynth; SFZ instruments
compared with the SoundFont that they were exported from."""
import os
import struct
import subprocess
from pathlib import Path

import numpy as np
import pytest

from stage import Audio, win_path
from stage.sources import Reading

SF2 = Path("/usr/share/sounds/sf2/TimGM6mb.sf2")
SF3 = Path("/usr/share/sounds/sf3/MuseScore_General_Lite.sf3")
PIANO, GUITAR, TRUMPET, FLUTE, DRUMS = 0, 24, 56, 73, 9
# Every song starts with a rest, and notes are told apart by the rests between them.
REST = 0.3


def midi_file(events):
    """A format 0 file of (seconds, byte, ...) events; a tick is a millisecond."""
    track, before = b"", 0
    for seconds, *message in sorted(events, key=lambda event: event[0]):
        tick = round(seconds * 1000)
        delta, before = tick - before, tick
        track += bytes([delta >> 14 | 0x80, delta >> 7 & 0x7F | 0x80, delta & 0x7F, *message])
    track += b"\0\xff\x2f\0"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 500) + b"MTrk" + struct.pack(">I", len(track)) + track


def note(start, program, key, velocity=110, channel=0, length=0.4):
    """A note that is released, rings for 0.1 s and is then silenced."""
    return [(start, 0xC0 | channel, program), (start, 0x90 | channel, key, velocity),
            (start + length, 0x80 | channel, key, 0), (start + length + 0.1, 0xB0 | channel, 120, 0)]


def bend_down(start, semitones, channel=0):
    controls = [(101, 0), (100, 0), (6, semitones)]
    return [(start, 0xB0 | channel, *control) for control in controls] + [(start, 0xE0 | channel, 0, 0)]


TUNE = [*note(0.3, PIANO, 69), *note(1.1, GUITAR, 64, velocity=70), *note(1.9, 0, 56, channel=DRUMS),
        (2.6, 0xB0, 7, 127), *note(2.7, TRUMPET, 72), *bend_down(3.4, 3), *note(3.5, FLUTE, 81),
        (3.7, 0xB0, 11, 70)]
TUNE_NOTES = 5


def settings(font, **midi):
    return {"MIDI": {"SoundFont": win_path(font), **midi}}


def onsets(audio):
    return [audio.onset, *(start + length for start, length in audio.gaps(REST * 0.8))]


def record(player, media, sound, name, events, ini):
    """Plays the events and then a long tone, which must reach the device at its pitch. Returns the player's own
    recording of the events, which unlike the device's has no drop-outs on a busy machine."""
    end = max(seconds for seconds, *_ in events) + REST
    song = media.write(name, midi_file(events + note(end, FLUTE, 88, channel=1, length=100)))
    recording = media.folder / "heard.wav"
    recording.unlink(missing_ok=True)
    player.start(song, ini={**ini, "Recording": {"Path": win_path(media.folder), "Template": recording.stem}})
    player.press("C", "Home")
    sound.wait_for_silence()
    player.press("R", "X")
    sound.wait_for_tone(1318.5, tolerance=0.01)
    player.exit()
    return Audio.from_file(recording)[:end - REST / 2]


def contour(audio):
    """The level of each 50 ms."""
    return np.array([audio[start:start + 0.05].level for start in np.arange(0, 0.5, 0.05)])


@pytest.mark.parametrize("name, font, sinc", [("tune.mid", SF2, False), ("tune.kar", SF3, True)], ids=["sf2", "sf3-sinc"])
def test_pitch_timing_and_loudness_match_fluidsynth(player, media, sound, name, font, sinc):
    song = media.write("reference.mid", midi_file(TUNE))
    rendered = media.folder / "reference.wav"
    # Without reverb and chorus, and with the gain at which it is as loud as the player.
    subprocess.run(["fluidsynth", "-niq", "-R0", "-C0", "-g0.6", "-r44100", "-Ofloat", "-F", rendered, font, song], check=True)
    reference = Audio.from_file(rendered)
    heard = record(player, media, sound, name, TUNE, settings(font, SincInterp=sinc))

    assert len(onsets(heard)) == len(onsets(reference)) == TUNE_NOTES
    pairs = [(heard[a:a + 0.5], reference[b:b + 0.5]) for a, b in zip(onsets(heard), onsets(reference))]
    cents = np.abs([1200 * np.log2(ours.pitch / theirs.pitch) for ours, theirs in pairs])
    levels = np.abs([ours.level - theirs.level for ours, theirs in pairs])
    intervals = np.abs(np.diff(onsets(heard)) - np.diff(onsets(reference)))
    audible = [contour(theirs) > -55 for _, theirs in pairs]
    contours = np.array([np.abs(contour(a) - contour(b))[kept].mean() for (a, b), kept in zip(pairs, audible)])
    print(f"differences: {cents=} {levels=} dB, {intervals=} s, {contours=} dB")
    assert cents.max() < 5
    assert levels.max() < 1
    assert intervals.max() < 0.005
    assert contours.max() < 1


def test_sinc_interpolation_cleans_a_sample_played_far_too_low(player, media, sound):
    open_hi_hat = 46
    events = bend_down(0, 24, DRUMS) + note(REST, 0, open_hi_hat, channel=DRUMS)

    def share_of_images(sinc):
        heard = record(player, media, sound, "hat.mid", events, settings(SF3, SincInterp=sinc)).samples[:, 0]
        power = np.abs(np.fft.rfft(heard * np.hanning(len(heard)))) ** 2
        # Two octaves down, the sample itself has nothing above an eighth of the rate.
        return power[len(power) // 3:].sum() / power.sum()

    assert share_of_images(True) < share_of_images(False) / 100


def test_length_seeking_and_the_voice_limit(player, media, sound):
    # With one voice the soft A gives way to the E. The seek lands in the middle of the last note.
    events = [*note(REST, FLUTE, 69, length=50), *note(REST + 0.1, FLUTE, 76, velocity=60, length=50),
              *bend_down(59, 12), *note(59, FLUTE, 93, length=141)]
    player.start(media.write("long.mid", midi_file(events)), ini=settings(SF2, MaxVoices=1))
    sound.wait_for_tone(659)
    assert player.hear("Ctrl+Shift+T") == "3:20"
    player.press(*["Right"] * 14)
    sound.wait_for_tone(880)


@pytest.mark.parametrize("font, song_size, reason", [
    (("font.sf2", SF2.read_bytes()[:100_000]), None, "Required codec is not available."),
    (("font.sfz", "<region> sample=missing.wav <region> sample=font.sfz lokey=200"), None,
     "Required codec is not available."),
    # A region that plays, but the text that its define makes would be 4 GB.
    (("font.sfz", f"#define $L {'x' * 4000}\n<region> sample=song.mid label={'$L ' * 1_000_000}"), None,
     "Required codec is not available."),
    (("font.sf2", SF2.read_bytes()), 20, "Unsupported file format."),
], ids=["cut-font", "sfz-without-sound", "sfz-past-its-bounds", "cut-song"])
def test_what_cannot_be_played_is_reported(player, media, font, song_size, reason):
    font = media.write(*font)
    player.start(media.write("song.mid", midi_file(TUNE)[:song_size]), ini=settings(font), wait=False)
    assert player.dismiss().endswith(reason)
    player.wait_ready()


# The instrument that each exported SFZ file holds, the channel and program that play it from the SF2, and the notes:
# each a slot of (seconds into the slot, key, velocity). In the kit, the closed hi-hat cuts the open one short.
EXPORTED = {
    "melodic": ("Acoustic Bass", 0, 32, [[(0, 40, 100)], [(0, 52, 70)], [(0, 64, 110)], [(0, 76, 90)]], 0.6),
    "looped": ("Flute TB", 0, 73, [[(0, 72, 100)], [(0, 79, 80)], [(0, 84, 110)]], 1.5),
    "percussive": ("Standard", 9, 0, [[(0, 36, 110)], [(0, 38, 100)], [(0, 46, 100), (0.15, 42, 90)], [(0, 49, 90)]],
                   0.2),
}
# After each note is let go, for its release.
RING = 1.2


@pytest.fixture(scope="module")
def exported(tmp_path_factory):
    """The SF2 as SFZ instruments, one for each of its presets, with their samples in WAVE files."""
    folder = tmp_path_factory.mktemp("exported")
    subprocess.run(["polyphone", "-3", "-i", SF2, "-d", folder], env={**os.environ, "QT_QPA_PLATFORM": "offscreen"},
                   check=True, capture_output=True)
    (instruments,) = folder.iterdir()
    return instruments


def played(stage, song, font, seconds):
    """The song through the font, sample by sample, without a device."""
    reading = Reading(stage.wine, song, f"font:{win_path(font)}", f"read:{round(seconds * 44100)}")
    assert reading.font_loaded
    return reading.audio


def slot_song(channel, program, slots, length):
    """The song, and when each slot starts."""
    events, starts = [(0, 0xC0 | channel, program)], []
    for number, slot in enumerate(slots):
        starts.append(REST + number * (length + RING))
        for offset, key, velocity in slot:
            events += [(starts[-1] + offset, 0x90 | channel, key, velocity),
                       (starts[-1] + offset + length, 0x80 | channel, key, 0)]
    return midi_file(events), starts


@pytest.mark.parametrize("kind", EXPORTED)
def test_an_exported_instrument_sounds_like_its_preset(stage, media, exported, kind):
    name, channel, program, slots, length = EXPORTED[kind]
    song, starts = slot_song(channel, program, slots, length)
    song = media.write(f"{kind}.mid", song)
    seconds = starts[-1] + length + RING
    preset, instrument = (played(stage, song, font, seconds) for font in (SF2, exported / f"{name}.sfz"))

    cents, onsets, contours = [], [], []
    for start in starts:
        theirs, ours = (audio[start - 0.05:start + length + RING] for audio in (preset, instrument))
        # Each rings out to silence.
        assert theirs.end < length + RING - 0.1 and ours.end < length + RING - 0.1
        onsets.append(abs(ours.onset - theirs.onset))
        sounding = slice(theirs.onset + 0.02, theirs.onset + 0.02 + min(length, 0.5))
        cents.append(abs(1200 * np.log2(ours[sounding].pitch / theirs[sounding].pitch)))
        steps = np.arange(theirs.onset, theirs.end - 0.05, 0.05)
        levels = np.array([[audio[step:step + 0.05].level for step in steps] for audio in (theirs, ours)])
        audible = levels[0] > -50
        contours.append(np.abs(levels[0] - levels[1])[audible].max())
    print(f"{kind}: cents {np.round(cents, 2)}, onsets {np.round(np.array(onsets) * 1000, 1)} ms, "
          f"contours {np.round(contours, 2)} dB")
    assert max(cents) < 5
    assert max(onsets) < 0.01
    assert max(contours) < 3


def test_samples_of_each_format_play_at_their_rates(stage, media):
    # Each sample sounds at 440 Hz on its key, whatever its rate; the stereo one a fifth higher too. The fifth key has
    # lost its sample.
    formats = [("a.wav", 44100, 1), ("b.flac", 48000, 2), ("c.ogg", 22050, 1), ("d.aiff", 32000, 1)]
    regions = []
    for key, (name, rate, channels) in enumerate(formats, 60):
        media.tone(f"samples/{name}", hertz=440, seconds=0.8, rate=rate, channels=channels)
        regions.append(f"<region> sample=samples\\{name} key={key} loop_mode=one_shot")
    regions.append("<region> sample=samples/b.flac lokey=68 hikey=72 pitch_keycenter=61 loop_mode=one_shot")
    regions.append("<region> sample=samples/missing.wav key=64")
    instrument = media.write("formats.sfz", "\n".join(regions))
    keys = [*range(60, 64), 64, 68]
    song = media.write("formats.mid", midi_file([(REST + number, 0x90, key, 127) for number, key in enumerate(keys)]))
    heard = played(stage, song, instrument, REST + len(keys))
    pitches = [heard[REST + number + 0.1:REST + number + 0.9].pitch for number in range(len(keys))]
    print(f"pitches: {np.round(pitches, 2)}")
    assert np.abs(1200 * np.log2(np.array(pitches[:4]) / 440)).max() < 2
    assert heard[REST + 4:REST + 5].silent
    assert abs(1200 * np.log2(pitches[5] / 440) - 700) < 2


def looped_wave(path, hertz, frames, loop=None):
    """A tone as a mono 16-bit WAVE file at 44100 Hz, with a "smpl" chunk that loops (start, length) frames of it."""
    tone = (np.sin(2 * np.pi * hertz * np.arange(frames) / 44100) * 8000).astype("<i2").tobytes()
    chunks = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 44100, 88200, 2, 16) + b"data" + struct.pack("<I", len(tone)) + tone
    if loop:
        start, length = loop
        body = struct.pack("<9I", 0, 0, 0, 60, 0, 0, 0, 1, 0) + struct.pack("<6I", 0, 0, start, start + length - 1, 0, 0)
        chunks += b"smpl" + struct.pack("<I", len(body)) + body
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)
    return path


@pytest.mark.parametrize("kind, suffix", [("smpl", "flac"), ("length", "ogg"), ("end", "flac")],
                         ids=["flac-smpl", "ogg-looplength", "flac-loopend"])
def test_a_held_note_sounds_through_the_loop_that_its_file_stores(player, media, sound, kind, suffix):
    # 0.6 s of 441 Hz; the loop is a hundred periods near its end. A FLAC file may keep the WAVE file's "smpl" chunk,
    # and it or an Ogg file may have the loop in its comments.
    hertz, frames, (start, length) = 441, 26460, (16000, 10000)
    sample = media.folder / f"samples/loop.{suffix}"
    sample.parent.mkdir(parents=True, exist_ok=True)
    if kind == "smpl":
        wave = looped_wave(media.folder / "made/loop.wav", hertz, frames, (start, length))
        subprocess.run(["flac", "--silent", "--keep-foreign-metadata", "-o", sample, wave], check=True)
    elif kind == "length":
        wave = looped_wave(media.folder / "made/plain.wav", hertz, frames)
        media.ffmpeg(sample.relative_to(media.folder), "-i", wave, "-c:a", "libvorbis", "-metadata",
                     f"LOOPSTART={start}", "-metadata", f"LOOPLENGTH={length}")
    else:
        wave = looped_wave(media.folder / "made/plain.wav", hertz, frames)
        subprocess.run(["flac", "--silent", f"--tag=LOOPSTART={start}", f"--tag=LOOPEND={start + length}", "-o",
                        sample, wave], check=True)
    instrument = media.write("looped.sfz", f"<region> sample=samples/loop.{suffix} pitch_keycenter=64")
    player.start(media.write("held.mid", midi_file(note(REST, 0, 64, length=5))), ini=settings(instrument))
    sound.wait_for_tone(hertz)
    heard = sound.listen(2.5)
    early, late = heard[0:0.3], heard[1.6:2.5]
    print(f"{kind} in {suffix}: at first {early}, long after the sample's own end {late}")
    assert abs(1200 * np.log2(late.pitch / hertz)) < 5
    assert abs(late.level - early.level) < 3
