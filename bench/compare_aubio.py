#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tempo of the same 4-minute MP3 and M4A: our decode + estimate beside `aubio tempo`.

Usage: bench/compare_aubio.py [BUILD_DIR] [RUNS]   (defaults: build, 5)

Runs build/bench/tempo_bench (which makes the songs in $SORVIDA_BENCH_DIR) and then
`aubio tempo` (Debian: aubio-tools) on the very same files, RUNS times each, and prints
the mean wall times and their ratio. Note that aubio reads the whole song, while we
decode 10 s to 50 s of it, as the application does; the ratio is the time a user waits.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
folder = os.environ.setdefault("SORVIDA_BENCH_DIR", os.path.join(tempfile.gettempdir(), "sorvida-bench"))

bench = subprocess.run(
    [os.path.join(build, "bench", "tempo_bench"), "--benchmark_filter=DecodeAndEstimate",
     "--benchmark_format=json", f"--benchmark_repetitions={runs}",
     "--benchmark_report_aggregates_only=true"],
    check=True, capture_output=True, text=True)
ours = {}
for b in json.loads(bench.stdout)["benchmarks"]:
    if b.get("aggregate_name") == "mean":
        kind = "mp3" if "Mp3" in b["run_name"] else "m4a"
        ours[kind] = b["real_time"] / 1000.0 if b["time_unit"] == "ms" else b["real_time"]

print(f"{'file':<18} {'ours (s)':>9} {'aubio (s)':>10} {'aubio tempo':>12} {'ratio':>7}")
for kind in ("mp3", "m4a"):
    song = os.path.join(folder, f"song-4min.{kind}")
    times = []
    answer = ""
    for _ in range(runs):
        start = time.perf_counter()
        out = subprocess.run(["aubio", "tempo", song], check=True, capture_output=True, text=True)
        times.append(time.perf_counter() - start)
        answer = out.stdout.strip()
    theirs = statistics.mean(times)
    print(f"{os.path.basename(song):<18} {ours[kind]:>9.3f} {theirs:>10.3f} {answer:>12} "
          f"{theirs / ours[kind]:>6.1f}x")
