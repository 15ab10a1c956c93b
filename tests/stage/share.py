"""A folder as a network share gives it: its files are read through a file system of the stage's own, and the reads of
a part of a file can be held, then made to fail as they do when the share drops, and then served again.

The file system runs in a process of its own, since its library changes how the process takes signals: once it has
stopped, a broken pipe would end a process that serves the web for the tests."""
import errno
import multiprocessing
import os
import subprocess

import fusepy

from .waiting import wait_until

ATTRIBUTES = ("st_mode", "st_size", "st_nlink", "st_uid", "st_gid")
TIMES = ("st_atime", "st_mtime", "st_ctime")


class Share:
    def __init__(self, folder):
        self._files, self.folder = folder / "files", folder / "share"
        self._files.mkdir(parents=True)
        self.folder.mkdir()
        context = multiprocessing.get_context("spawn")
        self._state = _State(context)
        self._server = context.Process(target=_serve, args=(self._files, self.folder, self._state), daemon=True)
        self._server.start()
        wait_until(lambda: os.path.ismount(self.folder) or not self._server.is_alive(), "the share to be mounted")
        assert self._server.is_alive(), "the share could not be mounted"

    def write(self, name, content):
        """The Path of the new file in the share."""
        (self._files / name).write_bytes(content)
        return self.folder / name

    def hold(self, path, start, end):
        """Reads that reach into bytes `start` to `end` of that file wait."""
        with self._state.changed:
            self._state.name.value, self._state.start.value, self._state.end.value = path.name.encode(), start, end

    def drop(self):
        """The reads of that part fail, those that wait and those to come."""
        with self._state.changed:
            self._state.dropped.value = True
            self._state.changed.notify_all()

    def restore(self):
        with self._state.changed:
            self._state.name.value, self._state.dropped.value = b"", False
            self._state.changed.notify_all()

    @property
    def held(self):
        """How many reads have reached the part."""
        return self._state.held.value

    @property
    def failed(self):
        return self._state.failed.value

    def close(self):
        self.restore()
        subprocess.run(["umount", "--lazy", self.folder], check=True)
        self._server.join(10)
        if self._server.is_alive():
            self._server.kill()


class _State:
    """What the test and the file system share."""

    def __init__(self, context):
        self.changed = context.Condition()
        self.name = context.Array("c", 256, lock=False)  # of the file with the part, empty for none
        self.start, self.end = context.Value("q", 0, lock=False), context.Value("q", 0, lock=False)
        self.dropped = context.Value("b", False, lock=False)
        self.held, self.failed = context.Value("q", 0, lock=False), context.Value("q", 0, lock=False)


def _serve(files, folder, state):
    fusepy.FUSE(_FileSystem(files, state), str(folder), foreground=True, ro=True)


class _FileSystem(fusepy.Operations):
    use_ns = True

    def __init__(self, files, state):
        self._files, self._state = files, state

    def getattr(self, path, fh=None):
        try:
            status = os.lstat(self._files / path[1:])
        except FileNotFoundError:
            raise fusepy.FuseOSError(errno.ENOENT) from None
        return {name: getattr(status, name) for name in ATTRIBUTES} | {
            name: getattr(status, f"{name}_ns") for name in TIMES}

    def readdir(self, path, fh):
        return [".", "..", *os.listdir(self._files / path[1:])]

    def open(self, path, flags):
        return os.open(self._files / path[1:], os.O_RDONLY)

    def read(self, path, size, offset, fh):
        state = self._state
        with state.changed:
            if self._touches(path, offset, size):
                state.held.value += 1
                state.changed.wait_for(lambda: state.dropped.value or not state.name.value)
                if state.dropped.value:
                    state.failed.value += 1
                    raise fusepy.FuseOSError(errno.EIO)
        return os.pread(fh, size, offset)

    def _touches(self, path, offset, size):
        state = self._state
        return path[1:].encode() == state.name.value and offset < state.end.value and offset + size > state.start.value

    def release(self, path, fh):
        os.close(fh)
