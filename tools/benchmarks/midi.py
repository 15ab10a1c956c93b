"""SFZ instruments: what their opening costs the UI thread, how long their samples take beside an SF2's, and what a
hostile instrument costs before it is refused."""
import os
import re
import struct
import subprocess
import wave
from pathlib import Path

import numpy as np

from stage import win_path
from stage.sources import Reading

from . import Row

SF2 = Path("/usr/share/sounds/sf2/TimGM6mb.sf2")
BIG_SAMPLES, BIG_FILES = 500 << 20, 50


def presets(font):
    """The (bank, program) of each preset of an SF2, by name."""
    data = font.read_bytes()
    tables = data.index(b"phdr")
    size = struct.unpack_from("<I", data, tables + 4)[0]
    found = {}
    for record in range(tables + 8, tables + 8 + size - 38, 38):
        name, program, bank = struct.unpack_from("<20sHH", data, record)
        found.setdefault(name.rstrip(b"\0").decode("latin-1"), (bank, program))
    return found


def sample_bytes(instrument):
    names = re.findall(r"^sample=(.*)$", instrument.read_text(errors="replace"), re.M)
    return sum((instrument.parent / name.strip().replace("\\", "/")).stat().st_size for name in set(names))


def every_key(channel, program):
    """A song that strikes all 128 keys at once, so that every sample of the preset is wanted."""
    track = bytes([0, 0xC0 | channel, program])
    for key in range(128):
        track += bytes([0, 0x90 | channel, key, 100])
    track += b"\x81\x00\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 500) + b"MTrk" + struct.pack(">I", len(track)) + track


def load(bench, song, font):
    """Milliseconds to open the font, and to have played the song's first block, by when its samples are in."""
    reading = Reading(bench.stage.wine, song, f"font:{win_path(font)}", "read:1000")
    assert reading.font_loaded
    font, source, block = reading.seconds_taken[:3]
    return font * 1000, (source + block) * 1000


def big_instrument(folder):
    """Some 500 MB of samples, each a mono WAVE file that a region of its own plays."""
    folder.mkdir()
    frames = BIG_SAMPLES // BIG_FILES // 2
    noise = (np.random.default_rng(1).standard_normal(frames) * 3000).astype("<i2").tobytes()
    regions = []
    for number in range(BIG_FILES):
        with wave.open(str(folder / f"{number}.wav"), "wb") as file:
            file.setnchannels(1)
            file.setsampwidth(2)
            file.setframerate(44100)
            file.writeframes(noise)
        regions.append(f"<region> sample={number}.wav key={30 + number}")
    return Path(folder / "big.sfz").write_text("\n".join(regions))


def hostile_instruments(folder):
    """Files that go past the reader's bounds, each by the bytes that a few lines make it read, expand or copy; and one
    that stays within them but makes the most work of its defines. None has a sample to play."""
    folder.mkdir()
    region = "<region> sample=a.wav\n"
    comment = folder / "comment.txt"
    comment.write_text(("// " + "c" * 1020 + "\n") * 32768)
    defines = folder / "defines.txt"
    defines.write_text("".join(f"#define $D{i % 1000} {'d' * 1000}\n" for i in range(32768)))
    made = {
        "5,000 regions under a group of 20 MB of values": "<group> " + " ".join(
            f"label_cc{i}={'v' * 100_000}" for i in range(200)) + "\n" + region * 5000,
        "a define of 4 KB used a million times on one line": f"#define $L {'x' * 4000}\n{region}label={'$L ' * 1_000_000}",
        "1,100 includes of a 32 MB file of comments": region + f'#include "{comment.name}"\n' * 1100,
        "1,024 includes of a 32 MB file of defines": region + f'#include "{defines.name}"\n' * 1024,
        "30 MB of names that each of 62 defines nearly fits, within the bounds": "".join(
            f"#define ${'A' * length}B x\n" for length in range(62)) + region + "label=" + ("$" + "A" * 63 + " ") * 490_000,
    }
    for number, (what, text) in enumerate(made.items()):
        path = folder / f"{number}.sfz"
        path.write_text(text)
        yield what, path


def refusal(bench, song, font):
    """Milliseconds to refuse the font, and the most memory in MB that the process had used by then."""
    reading = Reading(bench.stage.wine, song, f"font:{win_path(font)}", "read:1000")
    assert not reading.font_loaded
    return reading.seconds_taken[0] * 1000, max(reading.peak_working_set, reading.peak_private) / 1e6


def measure(bench):
    exported = bench.folder / "exported"
    exported.mkdir()
    subprocess.run(["polyphone", "-3", "-i", SF2, "-d", exported], env={**os.environ, "QT_QPA_PLATFORM": "offscreen"},
                   check=True, capture_output=True)
    instruments = list(exported.glob("*/*.sfz"))
    largest = max(instruments, key=sample_bytes)
    drums = "lochan=10" in largest.read_text(errors="replace")
    bank, program = presets(SF2)[largest.stem]
    assert (bank == 128) == drums
    song = bench.media.write("every key.mid", every_key(9 if drums else 0, program))
    sfz, sf2 = load(bench, song, largest), load(bench, song, SF2)
    megabytes = sample_bytes(largest) / 1e6
    yield Row(f"largest exported SFZ ({largest.stem}, {megabytes:.1f} MB): open, then all its samples",
              sum(sfz), "ms", at_most=1000, against="its SF2", reference=sum(sf2))
    yield Row("  of which the opening, which the UI thread waits for", sfz[0], "ms", at_most=50, against="its SF2",
              reference=sf2[0])

    big = bench.folder / "big"
    big_instrument(big)
    opening, playing = load(bench, bench.media.write("one key.mid", every_key(0, 0)), big / "big.sfz")
    yield Row("SFZ of 500 MB of samples: the UI thread waits for its opening", opening, "ms", at_most=50)
    yield Row("  and a chord of all its samples, on the song's own threads", playing / 1000, "s", at_most=10)

    hostile = bench.folder / "hostile"
    song = bench.media.write("one key.mid", every_key(0, 0))
    _, baseline = refusal(bench, song, bench.media.write("empty.sfz", ""))
    for what, instrument in hostile_instruments(hostile):
        took, memory = refusal(bench, song, instrument)
        yield Row(f"hostile SFZ, {what}: refused in", took, "ms", at_most=1000)
        yield Row("  the most memory that the process used by then", memory, "MB", at_most=200,
                  against="refusing an empty file", reference=baseline)
