"""How fast the effects render, and whether all of them at once play without a drop-out on a short buffer."""
from stage import win_path

from . import Row

GROUPS = ["Echo", "EQ", "Compressor", "StereoWidth", "CenterCancel", "Convolution", "SpatialAudio"]


def measure(bench):
    noise = bench.media.ffmpeg("noise.wav", "-f", "lavfi", "-i", "aevalsrc=0.5*random(0)-0.25|0.25*sin(2000*t):d=75")
    impulse = bench.media.ffmpeg("hall.wav", "-f", "lavfi", "-i", "aevalsrc=0.02*(random(0)-0.5)*exp(-0.5*t):d=10:c=stereo")
    for figure, effects, target in [("convolution with a 10 s impulse", "convolution", 10),
                                    ("every effect at once, 5.1 3D audio", "everything", 5)]:
        yield Row(figure, float(bench.run("effects_render", noise, impulse, effects)), "x real time", at_least=target)

    player = bench.player().start(noise, ini={
        "Playback": {"Pitch": 2, "Tempo": 10},
        "Advanced": {"BufferSize": 100, "UpdatePeriod": 10},
        "Effects": {"ReverbAlgorithm": 3},
        "DSPEffects": {**dict.fromkeys(GROUPS, True), "ConvolutionIR": win_path(impulse)},
        "DSPParams": {"StereoWidth": 150, "CenterCancel": 50, "SpatialMode": 1, "CompGain": 12},
    })
    with bench.stage.sound.record() as recorder:
        recorder.wait_for(lambda heard: heard.level > -40)
        minute = recorder.next(60)
    player.exit()
    assert minute[59:].level > -40
    yield Row("drop-outs in a minute of that, 100 ms buffer", len(minute.gaps(at_least=0.001)), "", at_most=0)
