"""Host processes that do not outlive the run, however it ends."""
import subprocess


def spawn(command, **options):
    return subprocess.Popen(["setpriv", "--pdeathsig", "TERM", *map(str, command)], **options)


def end(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
