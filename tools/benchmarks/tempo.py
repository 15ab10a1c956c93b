"""How much faster than it plays each tempo algorithm renders, at twice the speed."""
from . import Row

# The algorithm's number and the stretch kit's preset.
ALGORITHMS = {"SoundTouch": (0, 0), "Speedy": (1, 0), "Signalsmith": (2, 0), "Signalsmith, cheaper": (2, 1)}


def measure(bench):
    noise = bench.media.ffmpeg("noise.wav", "-f", "lavfi", "-i", "anoisesrc=d=90:r=44100:c=pink:a=0.5",
                               "-af", "tremolo=f=4:d=0.9", "-ac", 2)
    for name, (algorithm, preset) in ALGORITHMS.items():
        for semitones, label in (0, name), (3, f"{name}, transposed"):
            ratio = float(bench.run("tempo_speed", noise, algorithm, preset, semitones, 100))
            yield Row(f"tempo 100 % with {label}", ratio, "x real time", at_least=30)
