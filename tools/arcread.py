#!/usr/bin/env python3
"""Reads and checks setup archives, self-extracting files and disk sets.

    arcread.py check   FILE [--offset N] [--disks] [--level9]
    arcread.py list    FILE [--offset N]
    arcread.py extract FILE DIR [--offset N]
    arcread.py tail    FILE

A FILE that ends in a self-extracting tail is read as its two archives.
A disk set (HeadersTogether 1) is read from FILE (disk 1, "files.1") and the
files "files.2", "files.3", ... beside it. `check` tests every header
invariant, inflates every entry with zlib and fails (status 1) on the first
fault, naming it; --disks also requires a disk set, --level9 streams that
start 78 DA.
"""
import argparse
import os
import struct
import sys
import tempfile
import zlib

HEADER = 172
TAIL = 56
STEP = 65536  # bytes inflated at a time
# Names Windows opens as devices whatever the folder or extension.
DEVICES = {"CON", "PRN", "AUX", "NUL"} | {f"{p}{d}" for p in ("COM", "LPT") for d in "123456789\xb9\xb2\xb3"}
MARKER = b"\x0eSELFEXTRACTING\x00"


class Bad(Exception):
    pass


def short_string(raw, limit, what):
    n = raw[0]
    if n > limit:
        raise Bad(f"{what}: length byte {n} over {limit}")
    return raw[1:1 + n].decode("cp1252")


def header(raw, pos):
    (list_index, file_date, last_disk) = struct.unpack_from("<idB", raw, 0)
    (data_end,) = struct.unpack_from("<i", raw, 16)
    (next_header, file_size, data_start, size_after) = struct.unpack_from("<iiii", raw, 124)
    (first_disk,) = struct.unpack_from("<B", raw, 140)
    (entry_id,) = struct.unpack_from("<i", raw, 144)
    for lo, hi in ((13, 16), (121, 124), (141, 144), (169, 172)):
        if any(raw[lo:hi]):
            raise Bad(f"header at {pos}: pad bytes {lo}-{hi - 1} not zero")
    return dict(pos=pos, list_index=list_index, file_date=file_date, last_disk=last_disk,
                data_end=data_end, source_path=short_string(raw[20:121], 100, f"header at {pos} SourcePath"),
                next_header=next_header, file_size=file_size, data_start=data_start,
                archive_size_after=size_after, first_disk=first_disk, entry_id=entry_id,
                file_version=short_string(raw[148:169], 20, f"header at {pos} FileVersion"))


def read_tail(data):
    if len(data) < TAIL or data[-TAIL:-TAIL + 16] != MARKER:
        return None
    t = data[-TAIL:]
    if any(t[32:]):
        raise Bad("tail: bytes 32-55 not zero")
    lf, ll, mf, ml = struct.unpack_from("<iiii", t, 16)
    start = len(data) - TAIL
    if not (0 <= lf <= ll < start):
        raise Bad(f"tail: loader archive {lf}-{ll} out of order (tail at {start})")
    if (mf, ml) != (0, 0) and not (ll < mf <= ml < start):
        raise Bad(f"tail: main archive {mf}-{ml} out of order")
    return lf, ll, mf, ml


def headers(data, path):
    """The count, flag and checked headers of one archive held in `data`."""
    size = len(data)
    if size < 5 + HEADER:
        raise Bad(f"{path}: {size} bytes, too short for an archive")
    count, flag = struct.unpack_from("<iB", data, 0)
    if not 0 < count <= (size - 5) // HEADER:
        raise Bad(f"{path}: count {count} out of range")
    if flag not in (0, 1):
        raise Bad(f"{path}: HeadersTogether {flag}")
    out, pos = [], 5
    for i in range(count):
        if pos + HEADER > size:
            raise Bad(f"{path}: header {i} at {pos} runs past the end ({size})")
        h = header(data[pos:pos + HEADER], pos)
        if h["list_index"] < 1:
            raise Bad(f"header {i}: ListIndex {h['list_index']}")
        if not usable(file_name_part(h["source_path"])):
            raise Bad(f"header {i}: unusable file name in {h['source_path']!r}")
        if h["file_size"] < 0:
            raise Bad(f"header {i}: FileSize {h['file_size']}")
        if not pos < h["next_header"] <= size:
            raise Bad(f"header {i}: NextHeader {h['next_header']} not after {pos} or past {size}")
        if flag == 0:
            if h["first_disk"] or h["last_disk"]:
                raise Bad(f"header {i}: disks {h['first_disk']}/{h['last_disk']} in a one-file archive")
            if h["data_start"] != pos + HEADER:
                raise Bad(f"header {i}: DataStart {h['data_start']} != {pos + HEADER}")
            if not h["data_start"] <= h["data_end"] < size:
                raise Bad(f"header {i}: DataEnd {h['data_end']} outside {h['data_start']}..{size - 1}")
            if h["next_header"] != h["data_end"] + 1:
                raise Bad(f"header {i}: NextHeader {h['next_header']} != DataEnd + 1")
            if h["archive_size_after"] != h["next_header"]:
                raise Bad(f"header {i}: ArchiveSizeAfter {h['archive_size_after']} != NextHeader")
        else:
            if h["next_header"] != pos + HEADER:
                raise Bad(f"header {i}: NextHeader {h['next_header']} != own offset + 172")
            if not 1 <= h["first_disk"] <= h["last_disk"]:
                raise Bad(f"header {i}: disks {h['first_disk']}..{h['last_disk']}")
        out.append(h)
        pos = h["next_header"]
    if flag == 0 and pos != size:
        raise Bad(f"{path}: {size - pos} bytes after the last entry")
    if flag == 1 and out[0]["data_start"] != 5 + HEADER * count:
        raise Bad(f"{path}: data of a disk set does not follow the header block")
    return flag, out


def disk_path(first, n):
    if n == 1:
        return first
    stem, _ = os.path.splitext(first)
    return f"{stem}.{n}"


def packed(data, flag, h, first_path):
    """The packed bytes of one entry, across disks in a disk set."""
    if flag == 0:
        return data[h["data_start"]:h["data_end"] + 1]
    parts = []
    for disk in range(h["first_disk"], h["last_disk"] + 1):
        with open(disk_path(first_path, disk), "rb") as f:
            part = f.read()
        lo = h["data_start"] if disk == h["first_disk"] else 0
        hi = h["data_end"] + 1 if disk == h["last_disk"] else len(part)
        if not 0 <= lo <= hi <= len(part):
            raise Bad(f"{h['source_path']}: bytes {lo}..{hi - 1} outside disk {disk} ({len(part)} bytes)")
        parts.append(part[lo:hi])
    return b"".join(parts)


def inflate(stream, h, level9, sink=None):
    """Inflates one entry STEP bytes at a time, handing each piece to `sink`;
    never inflates more than one byte past the size the header declares, so a
    small stream that would unpack to gigabytes costs no memory."""
    name, size = h["source_path"], h["file_size"]
    if level9 and stream[:2] != b"\x78\xda":
        raise Bad(f"{name}: stream starts {stream[:2].hex()}, not 78da")
    d = zlib.decompressobj()
    done, rest = 0, stream
    try:
        while not d.eof:
            piece = d.decompress(rest, min(STEP, size - done + 1))
            rest = d.unconsumed_tail
            done += len(piece)
            if done > size:
                raise Bad(f"{name}: inflates past the {size} bytes the header says")
            if sink:
                sink(piece)
            if not piece and not rest:
                break
    except zlib.error as e:
        raise Bad(f"{name}: {e}")
    if not d.eof:
        raise Bad(f"{name}: stream does not end")
    if d.unused_data:
        raise Bad(f"{name}: {len(d.unused_data)} bytes after the stream's end")
    if done != size:
        raise Bad(f"{name}: {done} bytes, header says {size}")
    return done


def extract(stream, h, level9, folder):
    """Writes the entry beside its target and moves it into place only when
    it is whole, so a bad entry never replaces a good file."""
    name = file_name_part(h["source_path"])
    if not usable(name):
        raise Bad(f"unusable name {h['source_path']!r}")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(os.fsencode(folder), name.encode("cp1252"))
    fd, temporary = tempfile.mkstemp(dir=os.fsencode(folder), prefix=b"~arc", suffix=b".tmp")
    try:
        with os.fdopen(fd, "wb") as f:
            inflate(stream, h, level9, f.write)
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise


def archives(path, offset):
    with open(path, "rb") as f:
        data = f.read()
    tail = read_tail(data)
    if tail and offset == 0:
        lf, ll, mf, ml = tail
        yield "loader", data[lf:ll + 1]
        if (mf, ml) != (0, 0):
            yield "main", data[mf:ml + 1]
    else:
        yield "archive", data[offset:]


def file_name_part(path):
    for sep in "\\/:":
        path = path.rsplit(sep, 1)[-1]
    return path


def usable(name):
    """Not empty, "." or "..", nor a device name (the part before the first
    ".", trailing blanks dropped, in any case)."""
    return name not in ("", ".", "..") and name.split(".", 1)[0].rstrip(" ").upper() not in DEVICES


def main(argv):
    p = argparse.ArgumentParser(usage=__doc__)
    p.add_argument("cmd", choices=("check", "list", "extract", "tail"))
    p.add_argument("file")
    p.add_argument("dir", nargs="?")
    p.add_argument("--offset", type=int, default=0)
    p.add_argument("--disks", action="store_true")
    p.add_argument("--level9", action="store_true")
    a = p.parse_args(argv)
    cmd, path, offset = a.cmd, a.file, a.offset
    if cmd == "extract" and not a.dir:
        p.error("extract needs a folder")
    try:
        if cmd == "tail":
            with open(path, "rb") as f:
                tail = read_tail(f.read())
            print("not self-extracting" if tail is None else "loader %d-%d main %d-%d" % tail)
            return 0
        for label, data in archives(path, offset):
            flag, hs = headers(data, f"{path} ({label})")
            if a.disks and flag != 1:
                raise Bad(f"{path}: not a disk set")
            for h in hs:
                stream = packed(data, flag, h, path)
                if cmd == "list":
                    print(f"{label}\t{h['entry_id']}\t{h['file_size']}\t{len(stream)}\t"
                          f"{h['first_disk']}-{h['last_disk']}\t{h['file_version']}\t{h['source_path']}")
                    continue
                if cmd == "extract":
                    extract(stream, h, a.level9, a.dir)
                else:
                    inflate(stream, h, a.level9)
            if cmd == "check":
                print(f"{label}: {len(hs)} entries, HeadersTogether {flag}: ok")
    except (Bad, OSError) as e:
        print(f"arcread: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
