#!/usr/bin/env python3
"""tools/arcread.py against crafted archives: a small entry that declares a
few bytes but inflates to hundreds of megabytes is refused without the
memory it would take, and leaves nothing in the extraction folder; an entry
named after a Windows device is refused by name.
    tests/tools/arcread_test.py        (CTest: host.arcread_test)
"""
import os
import resource
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ARCREAD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "arcread.py")
BOMB = 400 * 1024 * 1024  # bytes the crafted stream inflates to
MEMORY_LIMIT = 96 * 1024 * 1024  # far below BOMB, far above Python's own needs


def one_entry_archive(name, stream, file_size):
    """A one-file archive (HeadersTogether 0) holding `stream` as its entry."""
    start = 5 + 172
    end = start + len(stream) - 1
    h = bytearray(172)
    struct.pack_into("<idB", h, 0, 1, 45000.0, 0)
    struct.pack_into("<i", h, 16, end)
    raw = name.encode("cp1252")
    h[20] = len(raw)
    h[21:21 + len(raw)] = raw
    struct.pack_into("<iiii", h, 124, end + 1, file_size, start, end + 1)
    return struct.pack("<iB", 1, 0) + bytes(h) + stream


def zeros_stream(size):
    c = zlib.compressobj(9)
    block = bytes(1024 * 1024)
    parts = [c.compress(block) for _ in range(size // len(block))]
    return b"".join(parts) + c.flush()


def run(*args):
    """arcread's status, its messages and the peak memory (bytes) of the run."""
    p = subprocess.run([sys.executable, ARCREAD, *args], capture_output=True, text=True)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss  # kilobytes, largest child so far
    return p.returncode, p.stdout + p.stderr, peak * 1024


class ArcreadBounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.bomb = os.path.join(cls.tmp.name, "bomb.1")
        stream = zeros_stream(BOMB)
        assert len(stream) < 600 * 1024, len(stream)
        with open(cls.bomb, "wb") as f:
            f.write(one_entry_archive("C:\\dados\\bomba.bin", stream, 1000))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_a_stream_longer_than_declared_stops_at_the_declared_size(self):
        for command in (["check", self.bomb], ["list", self.bomb], ["extract", self.bomb, self.tmp.name + "/out"]):
            with self.subTest(command=command[0]):
                status, messages, peak = run(*command)
                if command[0] == "list":  # lists headers only, never inflates
                    self.assertEqual(status, 0, messages)
                    continue
                # The largest child so far: no earlier run of this test takes
                # more than Python's own memory.
                self.assertLess(peak, MEMORY_LIMIT, f"{command[0]} took {peak} bytes")
                self.assertEqual(status, 1, messages)
                self.assertIn("inflates past the 1000 bytes the header says", messages)
        out = self.tmp.name + "/out"
        self.assertEqual(os.listdir(out) if os.path.isdir(out) else [], [], "nothing left after a refused entry")

    def test_device_names_are_refused_by_name(self):
        good = zlib.compress(b"data", 9)
        for name, refused in (("C:\\dados\\NUL", True), ("con.txt", True), ("dir\\Com1.log", True),
                              ("aux .tar.gz", True), ("auxiliar1.db", False), ("COM10", False)):
            with self.subTest(name=name):
                path = os.path.join(self.tmp.name, "device.1")
                with open(path, "wb") as f:
                    f.write(one_entry_archive(name, good, 4))
                status, messages, _ = run("check", path)
                self.assertEqual(status, 1 if refused else 0, messages)
                if refused:
                    self.assertIn("unusable file name", messages)


if __name__ == "__main__":
    unittest.main()
