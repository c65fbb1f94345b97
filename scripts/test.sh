#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds Sorvida and runs every test.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
# Figures of time (label perf) only mean something on an idle machine: run
# them with `ctest --test-dir build -L perf`.
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE perf
