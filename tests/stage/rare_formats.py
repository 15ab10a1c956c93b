"""Tones in the formats that the host's ffmpeg cannot write, and hand-made tags. Each function returns bytes."""
import struct
import zlib

import numpy as np

DSD_RATE = 2822400


def _sine(hertz, seconds, rate):
    return 0.25 * np.sin(2 * np.pi * hertz * np.arange(round(seconds * rate)) / rate)


def _dsd_bits(hertz, seconds):
    return np.diff(np.floor(np.cumsum((_sine(hertz, seconds, DSD_RATE) + 1) / 2)), prepend=0).astype(np.uint8)


def dsf(hertz, seconds, tag=b""):
    bits = _dsd_bits(hertz, seconds)
    channel = np.packbits(bits, bitorder="little")
    data = np.repeat(np.pad(channel, (0, -len(channel) % 4096)).reshape(-1, 4096), 2, axis=0).tobytes()
    end = 92 + len(data)
    return (struct.pack("<4sQQQ", b"DSD ", 28, end + len(tag), end if tag else 0)
            + struct.pack("<4sQ6IQII", b"fmt ", 52, 1, 0, 2, 2, DSD_RATE, 1, len(bits), 4096, 0)
            + struct.pack("<4sQ", b"data", 12 + len(data)) + data + tag)


def dff(hertz, seconds):
    def chunk(name, body):
        return name + struct.pack(">Q", len(body)) + body

    properties = (chunk(b"FS  ", struct.pack(">I", DSD_RATE)) + chunk(b"CHNL", b"\0\2SLFTSRGT")
                  + chunk(b"CMPR", b"DSD \x0enot compressed\0"))
    data = np.repeat(np.packbits(_dsd_bits(hertz, seconds)), 2).tobytes()
    return chunk(b"FRM8", b"DSD " + chunk(b"FVER", b"\1\5\0\0") + chunk(b"PROP", b"SND " + properties)
                 + chunk(b"DSD ", data))


def mp1(hertz, seconds):
    """Mono at 32 kHz with only the lowest of the 32 bands in use, so `hertz` must stay below 500."""
    frames = []
    for samples in _sine(hertz, seconds, 1000)[:round(seconds * 1000) // 12 * 12].reshape(-1, 12):
        bits = f"{0xFFFF48C0:032b}{14:04b}{0:0124b}{3:06b}" + "".join(f"{round((s + 1) * 16383):015b}" for s in samples)
        frames.append(int(bits.ljust(192 * 8, "0"), 2).to_bytes(192, "big"))
    return b"".join(frames)


def mod(hertz, seconds, title=b""):
    """One looped sine at the period 428, for up to 64 rows of 0.12 s. The pitch is met to within 1 %."""
    cycles, size = round(hertz * 2048 / 8287), 2048
    sample = np.round(100 * np.sin(2 * np.pi * cycles * np.arange(size) / size)).astype(np.int8).tobytes()
    pattern = bytearray(1024)
    pattern[:4] = b"\x01\xac\x10\x00"
    pattern[(round(seconds / 0.12) - 1) * 16 + 6] = 0x0D
    instruments = struct.pack(">22xHBBHH", size // 2, 0, 64, 0, size // 2) + struct.pack(">28xH", 1) * 30
    return title.ljust(20, b"\0") + instruments + b"\1\x7f" + bytes(128) + b"M.K." + pattern + sample


def _ape_residuals(samples):
    weights, steps, last, last_sample = [360, 317, -109, 98], [0, 0, 0], 0, 0
    for sample in samples:
        value, inputs = sample - (last_sample * 31 >> 5), [last, *steps]
        residual = value - (sum(a * b for a, b in zip(inputs, weights)) >> 10)
        weights = [weight + (x * residual > 0) - (x * residual < 0) for weight, x in zip(weights, inputs)]
        steps, last, last_sample = [value - last, *steps[:2]], value, sample
        yield 2 * residual - 1 if residual > 0 else -2 * residual


def _ape_frame(samples):
    """Every value takes the range coder's escape, which wastes room but needs no table."""
    low, width, size, average = 0, 128, 1, 16384
    for value in _ape_residuals(samples.tolist()):
        pivot = max(average >> 5, 1)
        for symbol, symbols in [(65535, 65536), (0, 65536), (value // pivot, 65536), (value % pivot, pivot)]:
            while width <= 1 << 23:
                low, width, size = low << 8, width << 8, size + 1
            width //= symbols
            low += width * symbol
        average += (value + 1) // 2 - (average + 16 >> 5)
    frame = struct.pack(">IB", zlib.crc32(samples.tobytes()) >> 1, 0) + (low << 1).to_bytes(size, "big") + bytes(8)
    return np.frombuffer(frame[:len(frame) // 4 * 4], ">u4").astype("<u4").tobytes()


def ape(hertz, seconds):
    """Mono at 8 kHz, in frames of a tenth of a second."""
    frames = [_ape_frame(part) for part in np.round(_sine(hertz, seconds, 8000) * 32767).astype("<i2").reshape(-1, 800)]
    starts = 76 + 4 * len(frames) + np.cumsum([0, *map(len, frames[:-1])])
    return (struct.pack("<4sH2x3I32x", b"MAC ", 3990, 52, 24, 4 * len(frames))
            + struct.pack("<2H3I2HI", 1000, 0, 800, 800, len(frames), 16, 1, 8000) + starts.astype("<u4").tobytes()
            + b"".join(frames))


def _synchsafe(number):
    return bytes(number >> shift & 0x7F for shift in (21, 14, 7, 0))


def id3v2(frames, version=3, claimed=None):
    """Latin-1 text frames, by their ids."""
    body = b""
    for name, text in frames.items():
        size = len(text) + 1
        body += name.encode() + (size.to_bytes(3, "big") if version == 2 else size.to_bytes(4, "big") + b"\0\0")
        body += b"\0" + text.encode("latin-1")
    return b"ID3" + bytes([version, 0, 0]) + _synchsafe(claimed or len(body)) + body


def id3v1(title):
    return b"TAG" + title.encode().ljust(125, b"\0")


def ape_tag(items):
    body = b"".join(struct.pack("<II", len(text), 0) + f"{name}\0{text}".encode() for name, text in items.items())
    return body + struct.pack("<8s4I8x", b"APETAGEX", 2000, len(body) + 32, len(items), 0)


def unsized_wavpack(content):
    """WavPack as ffmpeg writes it, with the count of samples in its first block given as unknown, as a writer that
    streams leaves it."""
    assert content[:4] == b"wvpk"
    return content[:11] + b"\xff" + struct.pack("<I", 0xFFFFFFFF) + content[16:]



def _ogg_pages(content):
    """(offset, size, granule position) of each page."""
    offset = 0
    while offset < len(content):
        assert content[offset:offset + 4] == b"OggS"
        count = content[offset + 26]
        size = 27 + count + sum(content[offset + 27:offset + 27 + count])
        yield offset, size, int.from_bytes(content[offset + 6:offset + 14], "little", signed=True)
        offset += size


def cut_in_long_packet(content, reach=65307):
    """An Ogg file cut off by its writer inside its last packet, which is so long that no page within the longest
    page's reach of the end gives a position: only reading the file through tells its length."""
    pages = list(_ogg_pages(content))
    last_end = max(offset + size for offset, size, granule in pages[:-1] if granule != -1)
    cut = next(offset + size for offset, size, granule in pages if offset + size - last_end >= reach)
    assert all(granule == -1 for offset, size, granule in pages if last_end <= offset < cut)
    return content[:cut]
