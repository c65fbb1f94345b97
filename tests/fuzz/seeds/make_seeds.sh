#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzzers' starting inputs are in this folder, one subfolder per fuzzer
# (named as the fuzzer without its fuzz_ prefix): small valid files of each
# kind the fuzzer reads, and a few that are nearly valid (cut short, a header
# that lies, a field of the wrong kind), so the search starts inside the
# decoders rather than at their first check. The project files and
# catalogues are written by hand; this remakes the photos and songs (with
# ffmpeg and python3). The files are committed; run this only to change them.
set -eu
cd "$(dirname "$0")"
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# Photos: every container libvips opens for us, tiny.
mkdir -p photo
ff -f lavfi -i testsrc2=size=24x16 -frames:v 1 -q:v 6 photo/card.jpg
ff -f lavfi -i testsrc2=size=24x16 -frames:v 1 -pix_fmt rgba photo/card.png
ff -f lavfi -i testsrc2=size=16x16 -frames:v 1 -quality 40 photo/card.webp
ff -f lavfi -i testsrc2=size=16x16 -frames:v 1 photo/card.gif
ff -f lavfi -i testsrc2=size=8x8 -frames:v 1 photo/card.tif
python3 - <<'PY'
import struct, zlib
jpeg = open("photo/card.jpg", "rb").read()
# An EXIF block saying "rotate 90 degrees clockwise" (orientation 6), right after SOI.
tiff = b"II*\x00" + struct.pack("<IH", 8, 1) + struct.pack("<HHII", 0x0112, 3, 1, 6) + b"\x00" * 4
app1 = b"Exif\x00\x00" + tiff
open("photo/rotated.jpg", "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpeg[2:])
open("photo/cut_short.jpg", "wb").write(jpeg[: len(jpeg) // 2])
# A PNG header claiming 30000 x 30000 pixels, with one row of data.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\x00" + b"\x80" * 90000)) + chunk(b"IEND", b"")
open("photo/claims_huge.png", "wb").write(png)
PY

# Songs: a click track at 120 beats a minute, long enough (over 18 s) for a
# tempo in the compressed forms, and short or cut short in the others.
mkdir -p audio
clicks='aevalsrc=0.8*sin(2*PI*1000*t)*lt(mod(t\,0.5)\,0.02):s=8000'
ff -f lavfi -i "$clicks" -t 20 -ac 1 -b:a 8k audio/clicks.mp3
ff -f lavfi -i "$clicks" -t 1 -ac 1 -b:a 16k audio/clicks.m4a
ff -f lavfi -i "$clicks" -t 1 -ac 1 -b:a 8k audio/clicks.ogg
ff -f lavfi -i "$clicks" -t 0.5 -ac 1 audio/clicks.flac
ff -f lavfi -i "$clicks" -t 0.5 -ac 1 -c:a pcm_s16le audio/clicks.wav
python3 - <<'PY'
wav = open("audio/clicks.wav", "rb").read()
open("audio/cut_short.wav", "wb").write(wav[:600])
PY
