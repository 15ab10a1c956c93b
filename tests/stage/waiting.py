"""Tests wait for conditions, never for the clock, so that they pass on a loaded machine."""
import time

TIMEOUT = 30


def wait_until(condition, what=None, timeout=TIMEOUT):
    """Returns the first true value of `condition()`. `what` names it in the failure, and may be a function."""
    deadline = time.monotonic() + timeout
    pause = 0.002
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {timeout} s for {what() if callable(what) else what or 'a condition'}")
        time.sleep(pause)
        pause = min(pause * 1.5, 0.05)
    return value


def wait_for(read, expected, timeout=TIMEOUT):
    """Waits until `read()` matches `expected` (see `matches`) and returns it; a failure shows the last value."""
    last = None

    def arrived():
        nonlocal last
        last = read()
        return matches(last, expected)

    wait_until(arrived, lambda: f"{expected!r}, but got {last!r}", timeout)
    return last


def matches(value, expected):
    """`expected` is the value itself, a compiled pattern to search for, or a predicate."""
    if hasattr(expected, "search"):
        return value is not None and bool(expected.search(value))
    return bool(expected(value)) if callable(expected) else value == expected
