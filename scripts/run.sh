#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds Sorvida and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
if [ -x build/src/ui/sorvida ]; then
    exec build/src/ui/sorvida "$@"
fi
exec build/src/cli/sorvida-cli --help
