"""A folder as a network share gives it: its files are read through a file system of the stage's own, and the reads of
a part of a file can be held, then made to fail as they do when the share drops, and then served again."""
import errno
import os
import subprocess
import threading

import fusepy

from .waiting import wait_until

ATTRIBUTES = ("st_mode", "st_size", "st_nlink", "st_uid", "st_gid")
TIMES = ("st_atime", "st_mtime", "st_ctime")


class Share(fusepy.Operations):
    use_ns = True

    def __init__(self, folder):
        self._files, self.folder = folder / "files", folder / "share"
        self._files.mkdir(parents=True)
        self.folder.mkdir()
        self._changed = threading.Condition()
        self._part = None  # (name, start, end) of the bytes whose reads are held or fail
        self._dropped = False
        self.held = self.failed = 0  # reads
        self._thread = threading.Thread(target=fusepy.FUSE, args=(self, str(self.folder)),
                                        kwargs={"foreground": True, "ro": True}, daemon=True)
        self._thread.start()
        wait_until(lambda: os.path.ismount(self.folder), "the share to be mounted")

    def write(self, name, content):
        """The Path of the new file in the share."""
        (self._files / name).write_bytes(content)
        return self.folder / name

    def hold(self, path, start, end):
        """Reads that reach into bytes `start` to `end` of that file wait."""
        with self._changed:
            self._part = (path.name, start, end)

    def drop(self):
        """The reads of that part fail, those that wait and those to come."""
        with self._changed:
            self._dropped = True
            self._changed.notify_all()

    def restore(self):
        with self._changed:
            self._part, self._dropped = None, False
            self._changed.notify_all()

    def close(self):
        self.restore()
        subprocess.run(["umount", "--lazy", self.folder], check=True)
        self._thread.join(10)

    # The file system's side, on its own threads.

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
        with self._changed:
            if self._part and self._touches(path, offset, size):
                self.held += 1
                self._changed.notify_all()
                self._changed.wait_for(lambda: self._dropped or not self._part)
                if self._dropped:
                    self.failed += 1
                    raise fusepy.FuseOSError(errno.EIO)
        return os.pread(fh, size, offset)

    def _touches(self, path, offset, size):
        name, start, end = self._part
        return path[1:] == name and offset < end and offset + size > start

    def release(self, path, fh):
        os.close(fh)
