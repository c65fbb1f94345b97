#!/bin/sh
# Builds the Debian package in build-deb/: a Release build whose texts use
# Debian's fonts-inter and fonts-dancingscript (no font copies in the package)
# and whose zsh completion goes where Debian's zsh looks. Prints the .deb's
# path. Check it with: lintian build-deb/sorvida_*.deb
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSORVIDA_SYSTEM_FONTS=ON \
      -DSORVIDA_ZSH_COMPLETION_DIR=share/zsh/vendor-completions \
      -DSORVIDA_BUILD_BENCH=OFF
cmake --build build-deb
(cd build-deb && cpack -G DEB >&2)
ls "$PWD"/build-deb/sorvida_*.deb
