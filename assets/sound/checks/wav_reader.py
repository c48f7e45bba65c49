"""Reads RIFF WAVE files chunk by chunk, independently of the code that writes them."""

import array
import struct
import sys
from dataclasses import dataclass


class WavError(Exception):
    pass


@dataclass
class Wav:
    format_tag: int  # 1 is plain PCM
    channels: int
    rate: int
    bits: int
    samples: array.array  # interleaved, signed 16-bit (only 16-bit PCM is decoded)

    def frames(self):
        return len(self.samples) // self.channels

    def seconds(self):
        return self.frames() / self.rate

    def mono(self):
        """One value per frame: the channels averaged."""
        if self.channels == 1:
            return self.samples
        count = self.channels
        return array.array("h", (sum(self.samples[i : i + count]) // count
                                 for i in range(0, len(self.samples), count)))


def read_wav(data):
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise WavError("not a RIFF WAVE file")
    (riff_size,) = struct.unpack("<I", data[4:8])
    if riff_size + 8 > len(data):
        raise WavError("the RIFF size runs past the end of the file")
    position = 12
    fmt = None
    body = None
    while position + 8 <= len(data):
        name = data[position : position + 4]
        (size,) = struct.unpack("<I", data[position + 4 : position + 8])
        chunk = data[position + 8 : position + 8 + size]
        if len(chunk) != size:
            raise WavError(f"chunk {name!r} is cut short")
        if name == b"fmt ":
            if size < 16:
                raise WavError("fmt chunk too small")
            fmt = struct.unpack("<HHIIHH", chunk[:16])
        elif name == b"data":
            body = chunk
        position += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise WavError("a fmt or data chunk is missing")
    format_tag, channels, rate, byte_rate, block_align, bits = fmt
    if channels == 0 or block_align != channels * bits // 8 or byte_rate != rate * block_align:
        raise WavError("inconsistent fmt chunk (block align or byte rate)")
    if len(body) % block_align:
        raise WavError("data does not hold whole frames")
    samples = array.array("h")
    if format_tag == 1 and bits == 16:
        samples.frombytes(body)
        if sys.byteorder == "big":
            samples.byteswap()
    return Wav(format_tag, channels, rate, bits, samples)


def read_wav_file(path):
    with open(path, "rb") as handle:
        return read_wav(handle.read())
