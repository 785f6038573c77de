#!/usr/bin/python3
"""A read-only FUSE file system that shows the files of SOURCE at MOUNT and whose reads can be
made never to return, as those of a network share or a failing drive that stopped answering:

    blocking_fs.py SOURCE MOUNT CONTROL

Each file in the folder CONTROL names a way to hang, its lines the names it applies to:
  hang         every read of these files;
  hang_reopen  every read of these files after their first opening (ExifTool's read passes,
               the next reader's hangs);
  hang_all     every read of every file (the file need not hold anything);
  hang_list    every listing of these folders;
  hang_stat    every look at these files' kind and size (stat), as a listing of their folder
               makes one where the share does not tell the kind.
A read, listing or look that hangs first writes its file's or folder's name to CONTROL/hanging.
Only ending this process lets the readers go (their reads then fail)."""

import errno
import os
import sys
import threading

try:
    from fuse import FUSE, FuseOSError, Operations
except ImportError:  # Debian's python3-fusepy names the module after the package
    from fusepy import FUSE, FuseOSError, Operations


class BlockingShare(Operations):
    def __init__(self, source, control):
        self.source = source
        self.control = control
        self.opened = {}
        self.opening_of_fh = {}
        self.guard = threading.Lock()
        self.never = threading.Event()

    def _real(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def _names(self, way):
        try:
            with open(os.path.join(self.control, way)) as listed:
                return {line.strip() for line in listed if line.strip()}
        except FileNotFoundError:
            return None

    def _hangs(self, name, opening):
        if self._names("hang_all") is not None:
            return True
        if name in (self._names("hang") or ()):
            return True
        return opening > 1 and name in (self._names("hang_reopen") or ())

    # Holds the caller for good, as a share that stopped answering does.
    def _hang(self, name):
        with open(os.path.join(self.control, "hanging"), "a") as hanging:
            hanging.write(name + "\n")
        self.never.wait()

    def getattr(self, path, fh=None):
        if os.path.basename(path) in (self._names("hang_stat") or ()):
            self._hang(os.path.basename(path))
        try:
            st = os.lstat(self._real(path))
        except OSError as error:
            raise FuseOSError(error.errno)
        keys = ("st_mode", "st_size", "st_nlink", "st_uid", "st_gid", "st_atime", "st_mtime",
                "st_ctime")
        return {key: getattr(st, key) for key in keys}

    def readdir(self, path, fh):
        if os.path.basename(path) in (self._names("hang_list") or ()):
            self._hang(os.path.basename(path))
        return [".", ".."] + sorted(os.listdir(self._real(path)))

    # Reads go straight to this process (direct_io), never through the page cache, whose reads
    # a killed reader leaves: like a share's, a read that this process has taken and not answered
    # holds its reader, which even a kill cannot end, until it is answered.
    def open(self, path, fi):
        if fi.flags & (os.O_WRONLY | os.O_RDWR):
            raise FuseOSError(errno.EROFS)
        with self.guard:
            self.opened[path] = self.opened.get(path, 0) + 1
            opening = self.opened[path]
            fi.fh = os.open(self._real(path), os.O_RDONLY)
            self.opening_of_fh[fi.fh] = opening
        fi.direct_io = 1
        return 0

    def read(self, path, size, offset, fi):
        name = os.path.basename(path)
        with self.guard:
            opening = self.opening_of_fh.get(fi.fh, 1)
        if self._hangs(name, opening):
            self._hang(name)
        return os.pread(fi.fh, size, offset)

    def release(self, path, fi):
        with self.guard:
            self.opening_of_fh.pop(fi.fh, None)
        os.close(fi.fh)
        return 0


if __name__ == "__main__":
    source, mount, control = sys.argv[1:4]
    FUSE(BlockingShare(source, control), mount, foreground=True, ro=True, nothreads=False,
         raw_fi=True)
