#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference beats for the beat-grid evaluation, where two independent trackers agree.

Usage: bench/beat_references.py [CACHE_DIR]   (default: $TMPDIR/sorvida-beats)

Fetches the Debian packages named in bench/beat_songs.txt (apt-get download, no install),
unpacks them into CACHE_DIR, and for each listed recording runs two beat trackers that share
nothing with Sorvida's tempo code:
  - `aubio beat` (Debian: aubio-tools);
  - the dynamic-programming tracker below: spectral flux of a 1024-point STFT, a tempo from its
    autocorrelation under a log-normal prior around 120 bpm, and the best beat path under a
    penalty on intervals that stray from that tempo.
A beat of one tracker with a beat of the other within 70 ms is a reference beat (at their mean).
A recording whose trackers agree on at least half of their beats (F-measure) gets its
references written to bench/beat_references/NAME.txt, one time in seconds a line; the others are
listed as left out, with their agreement, and their file is removed.

Needs /usr/bin/python3 with numpy (python3-numpy), ffmpeg and aubio-tools.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
TOLERANCE = 0.070
MIN_AGREEMENT = 0.50


def songs():
    with open(os.path.join(HERE, "beat_songs.txt")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, package, path = line.split(maxsplit=2)
                yield name, package, path


def unpack(cache, package):
    root = os.path.join(cache, package)
    if not os.path.isdir(root):
        os.makedirs(cache, exist_ok=True)
        subprocess.run(["apt-get", "download", package], cwd=cache, check=True,
                       capture_output=True)
        deb = next(f for f in os.listdir(cache) if f.startswith(package + "_") and f.endswith(".deb"))
        subprocess.run(["dpkg-deb", "-x", os.path.join(cache, deb), root], check=True)
    return root


def samples(path):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-ac", "1", "-ar", str(RATE),
                          "-f", "f32le", "-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(np.float64)


def dp_beats(x):
    n, hop = 1024, 256
    frames = 1 + (len(x) - n) // hop
    index = np.arange(n)[None, :] + hop * np.arange(frames)[:, None]
    spectrum = np.abs(np.fft.rfft(x[index] * np.hanning(n), axis=1))
    logs = np.log1p(1000 * spectrum)
    flux = np.maximum(np.diff(logs, axis=0), 0).sum(axis=1)
    width = int(0.5 * RATE / hop)
    onset = flux - np.convolve(flux, np.ones(width) / width, mode="same")
    onset = np.maximum(onset, 0)
    onset /= onset.std() + 1e-12
    rate = RATE / hop

    lags = np.arange(int(rate * 60 / 220), int(rate * 60 / 50) + 1)
    ac = np.array([np.dot(onset[l:], onset[:-l]) for l in lags])
    bpm = 60 * rate / lags
    prior = np.exp(-0.5 * (np.log2(bpm / 120) / 0.9) ** 2)
    period = lags[np.argmax(ac * prior)]

    score = onset.copy()
    back = np.full(len(onset), -1)
    steps = np.arange(-2 * period, -(period // 2) + 1)
    penalty = -100 * np.log(-steps / period) ** 2
    for t in range(len(onset)):
        candidates = t + steps
        ok = candidates >= 0
        if not ok.any():
            continue
        values = score[candidates[ok]] + penalty[ok]
        best = np.argmax(values)
        score[t] += values[best]
        back[t] = candidates[ok][best]
    tail = len(onset) - period
    t = tail + int(np.argmax(score[tail:]))
    path = []
    while t >= 0:
        path.append(t)
        t = back[t]
    return np.array(path[::-1]) * hop / RATE + n / 2 / RATE


def aubio_beats(path):
    out = subprocess.run(["aubio", "beat", "-B", "1024", "-H", "128", path], check=True, capture_output=True, text=True)
    return np.array([float(v) for v in out.stdout.split()])


def agreement(a, b):
    """Reference beats (means of the pairs within the tolerance) and the F-measure."""
    if len(a) == 0 or len(b) == 0:
        return np.array([]), 0.0
    j = np.clip(np.searchsorted(b, a), 1, len(b) - 1)
    nearest = np.where(np.abs(b[j - 1] - a) < np.abs(b[j] - a), b[j - 1], b[j])
    hit = np.abs(nearest - a) <= TOLERANCE
    matched = hit.sum()
    f = 2 * matched / (len(a) + len(b))
    return (a[hit] + nearest[hit]) / 2, f


def main():
    cache = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "sorvida-beats")
    out_dir = os.path.join(HERE, "beat_references")
    os.makedirs(out_dir, exist_ok=True)
    for name, package, path in songs():
        file = os.path.join(unpack(cache, package), path.lstrip("/"))
        ours = dp_beats(samples(file))
        theirs = aubio_beats(file)
        refs, f = agreement(theirs, ours)
        target = os.path.join(out_dir, name + ".txt")
        if f >= MIN_AGREEMENT:
            with open(target, "w") as out:
                out.writelines(f"{t:.4f}\n" for t in refs)
            print(f"{name:<28} kept       agreement {f:.2f}, {len(refs)} beats")
        else:
            if os.path.exists(target):
                os.remove(target)
            print(f"{name:<28} left out   agreement {f:.2f}")


if __name__ == "__main__":
    main()
