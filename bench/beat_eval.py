#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often the video changes photo on a real beat of the user's own song.

Usage: bench/beat_eval.py [BUILD_DIR] [CACHE_DIR]   (defaults: build, $TMPDIR/sorvida-beats)

For every song, every start second a user can pick (0 to 40 s, as long as ten photos still fit
in the song) and two styles (party: 2 beats a photo; happy: 4 beats a photo), with 10 photos,
the photo changes are taken from `sorvida-cli plan --json` (songStart plus the start of each
photo after the first) and compared with reference beats. "before" is the grid a song had
before it had a beat grid of its own: the tempo's whole-frame beat (60 / bpm, which
`sorvida-cli tempo` still prints) laid from the chosen start second.

A photo change counts when a reference beat lies within 50 ms of it. Changes where the
references have a gap (no reference within one beat on either side: the two trackers did not
agree there) are left out of the count and reported.

Two sets:
  - synthetic songs made here with known beats (random phase, tempos between two whole-frame
    lags, swing, a pickup bar, a quiet intro, a late first hit, tempos that are folded into the
    70-182 bpm range);
  - the recordings of bench/beat_songs.txt with the references of bench/beat_references/
    (made by bench/beat_references.py, which also fetches the recordings into CACHE_DIR).

Needs /usr/bin/python3 with numpy (python3-numpy) and a built sorvida-cli.
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
WINDOW = 0.050
STYLES = {"party": 2, "happy": 4}
PHOTOS = 10
LAST_START = 40


# --- synthetic songs ---------------------------------------------------------------------------

def drum_song(bpm, phase, seconds, rng, swing=0.0, intro=0.0, pickup=False, late=0.0):
    """A kick on every beat, a snare on 2 and 4, hats on the eighths (swung), a bass note
    under it; returns the samples and the beat times."""
    n = int(seconds * RATE)
    x = 0.02 * rng.standard_normal(n)
    period = 60.0 / bpm
    beats = np.arange(phase + intro, seconds - 0.5, period)

    def hit(t, sound, gain):
        i = int(round(t * RATE))
        if 0 <= i < n:
            m = min(len(sound), n - i)
            x[i:i + m] += gain * sound[:m]

    tt = np.arange(int(0.25 * RATE)) / RATE
    kick = np.sin(2 * np.pi * (50 + 60 * np.exp(-tt * 30)) * tt) * np.exp(-tt * 18)
    snare = rng.standard_normal(len(tt)) * np.exp(-tt * 25)
    hat = rng.standard_normal(len(tt) // 4) * np.exp(-tt[:len(tt) // 4] * 120)
    bass = np.sin(2 * np.pi * 55 * tt) * np.exp(-tt * 6)
    for k, b in enumerate(beats):
        hit(b + (late if k == 0 else 0.0), kick, 0.8)
        hit(b, bass, 0.3)
        if k % 2 == 1:
            hit(b, snare, 0.35)
        hit(b, hat, 0.15)
        hit(b + period * (0.5 + swing), hat, 0.1)
    if pickup:
        # Three notes leading into the first beat, off the beat grid.
        for d in (0.85, 0.55, 0.3):
            hit(beats[0] - d * period, snare, 0.3)
    if intro > 0:
        # A soft pad before the drums start.
        m = int(intro * RATE)
        x[:m] += 0.05 * np.sin(2 * np.pi * 220 * np.arange(m) / RATE)
    return x, beats


def synthetic(folder):
    rng = np.random.default_rng(27)
    cases = [
        ("random-phase-97", dict(bpm=97.0)),
        ("between-lags-123.7", dict(bpm=123.7)),
        ("between-lags-88.3", dict(bpm=88.3)),
        ("swing-104", dict(bpm=104.0, swing=0.17)),
        ("pickup-116", dict(bpm=116.0, pickup=True)),
        ("quiet-intro-101", dict(bpm=101.0, intro=8.0)),
        ("late-first-hit-131", dict(bpm=131.0, late=0.045)),
        ("folded-190", dict(bpm=190.0)),
        ("folded-62", dict(bpm=62.0)),
        ("slow-72.4", dict(bpm=72.4)),
    ]
    songs = []
    for name, args in cases:
        path = os.path.join(folder, f"synthetic-{name}.wav")
        x, beats = drum_song(phase=rng.uniform(0, 60.0 / args["bpm"]), seconds=100.0, rng=rng,
                             **args)
        pcm = (np.clip(x, -1, 1) * 32000).astype("<i2")
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(pcm.tobytes())
        songs.append((name, path, beats))
    return songs


def real(cache):
    songs = []
    with open(os.path.join(HERE, "beat_songs.txt")) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, package, path = line.split(maxsplit=2)
            refs = os.path.join(HERE, "beat_references", name + ".txt")
            file = os.path.join(cache, package, path.lstrip("/"))
            if os.path.exists(refs) and os.path.exists(file):
                songs.append((name, file, np.loadtxt(refs, ndmin=1)))
    return songs


# --- the figure --------------------------------------------------------------------------------

def cli(build, *args):
    out = subprocess.run([os.path.join(build, "src", "cli", "sorvida-cli"), *args],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def duration(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                          "csv=p=0", path], check=True, capture_output=True, text=True)
    return float(out.stdout)


def offsets(cuts, refs, strict=False):
    """Signed distance from each cut to its nearest reference; NaN where the references have a
    gap around the cut. `strict` also leaves out cuts where a single reference beat is missing
    (the references on either side more than 1.5 beats apart): a cut on the beat the two
    trackers did not agree on would otherwise count as a miss by a whole beat."""
    if len(refs) < 2:
        return np.full(len(cuts), np.nan)
    beat = float(np.median(np.diff(refs)))
    j = np.searchsorted(refs, cuts)
    before = refs[np.clip(j - 1, 0, len(refs) - 1)]
    after = refs[np.clip(j, 0, len(refs) - 1)]
    nearest = np.where(np.abs(cuts - before) <= np.abs(after - cuts), before, after)
    known = (np.abs(cuts - before) <= beat * 1.05) & (np.abs(after - cuts) <= beat * 1.05)
    if strict:
        known &= after - before <= beat * 1.5
    return np.where(known, cuts - nearest, np.nan)


def evaluate(build, name, path, refs):
    tempo = cli(build, "tempo", "--json", path)[0]
    old_beat = 60.0 / tempo["bpm"] if tempo["bpm"] else 60.0 / 110
    length = duration(path)
    jobs = []
    for style, per_photo in STYLES.items():
        span = PHOTOS * per_photo * max(old_beat, tempo["grid"]["period"] if tempo["grid"] else 0)
        for start in range(0, LAST_START + 1):
            if start + span + 1 <= length:
                jobs.append((style, per_photo, start))

    step = tempo["grid"]["period"] if tempo["grid"] else 0
    if os.environ.get("FAST") and tempo["grid"]:
        # A grid at twice the song's tempo starts the video on every other beat only: ask the
        # plan once, half a beat after the first beat, which beat it starts on.
        grid = tempo["grid"]
        probe = cli(build, "plan", "--json", "--photos", str(PHOTOS), "--music", "mine:" + path,
                    "--start", str(grid["firstBeat"] + 0.5 * grid["period"]))
        step = probe["songStart"] - grid["firstBeat"]

    def one(job):
        style, per_photo, start = job
        before = start + old_beat * per_photo * np.arange(1, PHOTOS)
        grid = tempo["grid"]
        if os.environ.get("FAST") and grid:
            # The plan's rule without running it: the first grid beat at or after the start.
            first = grid["firstBeat"] + np.ceil((start - grid["firstBeat"]) / step - 1e-9) * step
            after = first + grid["period"] * per_photo * np.arange(1, PHOTOS)
            return offsets(before, refs), offsets(after, refs), offsets(after, refs, True)
        plan = cli(build, "plan", "--json", "--photos", str(PHOTOS), "--style", style,
                   "--music", "mine:" + path, "--start", str(start))
        after = plan["songStart"] + np.array([s["start"] for s in plan["timeline"]["segments"][1:]])
        return offsets(before, refs), offsets(after, refs), offsets(after, refs, True)

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(one, jobs))
    before = np.concatenate([r[0] for r in results]) if results else np.array([])
    after = np.concatenate([r[1] for r in results]) if results else np.array([])
    strict = np.concatenate([r[2] for r in results]) if results else np.array([])
    return tempo, before, after, strict


def summary(values):
    known = values[~np.isnan(values)]
    if len(known) == 0:
        return "no changes with references"
    a = np.abs(known) * 1000
    return (f"{np.mean(a <= WINDOW * 1000) * 100:5.1f} %  median {np.median(a):5.1f} ms  "
            f"p90 {np.percentile(a, 90):5.1f} ms  ({len(known)} changes, "
            f"{len(values) - len(known)} in reference gaps)")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    cache = sys.argv[2] if len(sys.argv) > 2 else os.path.join(tempfile.gettempdir(),
                                                               "sorvida-beats")
    os.makedirs(cache, exist_ok=True)
    verbose = os.environ.get("VERBOSE")
    for label, songs in (("synthetic", synthetic(cache)), ("real", real(cache))):
        befores, afters, stricts, gridded = [], [], [], []
        for name, path, refs in songs:
            tempo, before, after, strict = evaluate(build, name, path, refs)
            befores.append(before)
            afters.append(after)
            stricts.append(strict)
            if tempo["grid"]:
                gridded.append(after)
            if verbose:
                grid = tempo["grid"]
                print(f"  {name:<40} bpm {tempo['bpm']}  grid {grid}")
                print(f"    before {summary(before)}\n    after  {summary(after)}")
        print(f"{label} ({len(songs)} songs)")
        print(f"  before  {summary(np.concatenate(befores))}")
        print(f"  after   {summary(np.concatenate(afters))}")
        print(f"  after, songs with a grid only  {summary(np.concatenate(gridded))}")
        print(f"  after, no single reference beat missing next to the change  "
              f"{summary(np.concatenate(stricts))}")


if __name__ == "__main__":
    main()
