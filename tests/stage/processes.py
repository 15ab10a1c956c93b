"""Host processes that do not outlive the run, however it ends."""
import subprocess


def spawn(command, **options):
    """Ctrl+C does not reach the process, so that things can be closed in order."""
    return subprocess.Popen(["setpriv", "--pdeathsig", "TERM", *map(str, command)], start_new_session=True, **options)


def end(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
