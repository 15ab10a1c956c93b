"""./run on a machine with no display, tried from a terminal: keys typed there, speech printed there."""
import contextlib
import os
import signal
import subprocess
import sys
import threading

from stage import ROOT, wait_until

SHUFFLE = {"Speech: Shuffle on", "Speech: Shuffle off"}


@contextlib.contextmanager
def ended(run):
    """A failure does not leave it running: the program and the rest of the stage end with it."""
    try:
        yield
    finally:
        if run.poll() is None:
            run.kill()


def test_keys_typed_into_run_are_pressed_and_what_the_program_says_is_printed():
    no_display = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    # What ./run starts once it has set up and built, as ./test has: building again could change the program under
    # the other tests. As from a terminal, Ctrl+C reaches it; a test worker ignores it, and its children would too.
    with subprocess.Popen([sys.executable, "-m", "stage.run"], env=no_display | {"PYTHONPATH": str(ROOT / "tests")},
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL)) as run, ended(run):
        lines = []
        threading.Thread(target=lambda: lines.extend(map(str.rstrip, run.stdout)), daemon=True).start()

        def said():
            return [line for line in lines if line in SHUFFLE]

        # Typed at once, before the window is there. Had the wrong name left Ctrl held, "h" would hide the window.
        run.stdin.write("H\nCtrl+Nothing\nh\n")
        run.stdin.flush()
        wait_until(lambda: len(said()) == 2, lambda: f"two answers in {lines}", timeout=300)
        run.send_signal(signal.SIGINT)
        assert run.wait(60) == 0, lines

    assert any(line.startswith("There is no display, so Lirabel runs on an invisible one") for line in lines)
    assert set(said()) == SHUFFLE
    answers = [line for line in lines if line.startswith("No key")]
    assert len(answers) == 1 and answers[0].startswith("No key is named 'Ctrl+Nothing'")
