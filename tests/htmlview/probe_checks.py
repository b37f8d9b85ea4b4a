"""What the viewer's Wine checks share: running `htmlprobe view` and reading
its event lines and the pictures it saves."""
import struct
import subprocess


def run_view(emulator, probe, work, failures, args):
    """The probe's output lines for `htmlprobe view ARGS`; a failed run is
    noted in `failures`."""
    result = subprocess.run(emulator + [probe, "view", *args], cwd=work, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=120)
    if result.returncode != 0:
        failures.append(f"probe failed ({result.returncode}) on {args}: {result.stderr.decode()}")
    return result.stdout.decode("cp1252").replace("\r\n", "\n").splitlines()


def lines_of(out, kind):
    return [line for line in out if line.split(" ", 1)[0] == kind]


def read_bmp(path):
    """A 24-bit bottom-up BMP as (width, height, pixel(x, y) -> (r, g, b))."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) & ~3

    def pixel(x, y):
        at = offset + (height - 1 - y) * row + x * 3
        b, g, r = data[at:at + 3]
        return (r, g, b)
    return width, height, pixel
