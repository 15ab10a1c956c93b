"""make_kemar_table.py SOFA_FILE OUTPUT: writes the table that kemar.h declares.

The raw measurements also hold what is the same from every direction: the loudspeaker and the dummy's ear canal. On
headphones that would be heard as a thin, nasal sound, so it is taken out.
"""

import json
import subprocess
import sys
from pathlib import Path

import numpy as np

RATE = 44100
TAPS = 256
FFT_SIZE = 4096
FREQUENCIES = np.fft.rfftfreq(FFT_SIZE, 1 / RATE)
# The loudspeaker gave no usable sound outside this band.
LOWEST_HZ, HIGHEST_HZ = 300, 17000
# Two sources that carry the same bass then stay within full scale.
LEVEL = 0.5**0.5


def read_measurements(path):
    variables = json.loads(subprocess.check_output(["mysofa2json", path]))["Variables"]

    def values(name):
        return np.reshape(variables[name]["Values"], variables[name]["Dimensions"])

    assert values("Data.SamplingRate")[0] == RATE
    # The file's azimuth turns to the left.
    azimuth, elevation = np.radians(values("SourcePosition")[:, :2]).T
    level_part = np.cos(elevation)
    directions = np.stack([-np.sin(azimuth) * level_part, np.sin(elevation), -np.cos(azimuth) * level_part], axis=1)
    return directions, values("Data.IR")


def minimum_phase(magnitude):
    cepstrum = np.fft.irfft(np.log(magnitude))
    cepstrum[1 : FFT_SIZE // 2] *= 2
    cepstrum[FFT_SIZE // 2 + 1 :] = 0
    return np.exp(np.fft.rfft(cepstrum))


def equalise(spectra):
    """Makes the power, averaged over all directions, the same at every frequency."""
    average = np.sqrt(np.mean(np.abs(spectra) ** 2, axis=(0, 1)))
    treble = FREQUENCIES > HIGHEST_HZ
    average[treble] = average[~treble][-1]
    return spectra / minimum_phase(average)


def restore_bass(spectra):
    """A head is too small to shade the bass: there a response is a plain delay, continued from the measured band."""
    edge = np.searchsorted(FREQUENCIES, LOWEST_HZ)
    phase = np.unwrap(np.angle(spectra[..., edge : 4 * edge]))
    slope = (phase[..., -1:] - phase[..., :1]) / (3 * edge - 1)
    # Whole and half turns at 0 Hz are the unwrapping's and the wiring's, not the head's.
    half_turns = np.round((phase[..., :1] - slope * edge) / np.pi)
    delay = np.exp(1j * (phase[..., :1] - np.pi * half_turns) * FREQUENCIES / FREQUENCIES[edge])
    polarity = np.sign(np.mean((-1) ** half_turns))
    measured_share = np.clip(2 * FREQUENCIES / LOWEST_HZ - 1, 0, 1)
    return polarity * spectra * measured_share + delay * (1 - measured_share)


def prepare(responses):
    spectra = restore_bass(equalise(np.fft.rfft(responses, FFT_SIZE)))
    fade_out = np.clip(np.linspace(4, 0, TAPS), 0, 1)
    return LEVEL * fade_out * np.fft.irfft(spectra)[..., :TAPS]


def braces(items):
    return "{" + ",".join(map(str, items)) + "}"


def main(sofa_path, output_path):
    directions, responses = read_measurements(sofa_path)
    responses = prepare(responses)
    scale = np.abs(responses).max() / 32767
    rows = ",\n".join(
        braces([braces(f"{value:.6f}f" for value in direction), braces(map(braces, ears))])
        for direction, ears in zip(directions, np.round(responses / scale).astype(int))
    )
    Path(output_path).write_text(
        f"""#include "platform/binaural/kemar.h"
namespace binaural {{
static_assert(kKemarRate == {RATE} && kKemarTaps == {TAPS});
static const Measurement kTable[] = {{{rows}}};
const std::span<const Measurement> kKemarMeasurements = kTable;
const float kKemarScale = {scale:.9e}f;
}}
"""
    )


if __name__ == "__main__":
    main(*sys.argv[1:])
