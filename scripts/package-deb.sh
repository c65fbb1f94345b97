#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages in build-deb/ and prints their paths:
# sorvida_<version>_<arch>.deb (the programs) and sorvida-data_<version>_all.deb
# (songs and icons). A Release build of only what the packages ship (no
# tests, no benchmarks), whose texts use Debian's fonts-inter,
# fonts-dancingscript and fonts-noto-core (no font copies in the packages) and
# whose zsh completion goes where Debian's zsh looks.
# Check them with: lintian --pedantic -I build-deb/*.deb
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSORVIDA_SYSTEM_FONTS=ON \
      -DSORVIDA_ZSH_COMPLETION_DIR=share/zsh/vendor-completions \
      -DSORVIDA_BUILD_TESTS=OFF \
      -DSORVIDA_BUILD_BENCH=OFF \
      -DSORVIDA_FUZZ=OFF
cmake --build build-deb
rm -f build-deb/sorvida_*.deb build-deb/sorvida-data_*.deb
(cd build-deb && cpack -G DEB >&2)
ls "$PWD"/build-deb/sorvida_*.deb "$PWD"/build-deb/sorvida-data_*.deb
