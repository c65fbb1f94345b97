#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Sorvida needs to build, test and run.
# Idempotent: when everything is present it only checks and exits.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config git
libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
libvips-dev libheif1 libwebp-dev
libpango1.0-dev libcairo2-dev libfontconfig-dev libfreetype-dev
nlohmann-json3-dev libcli11-dev
libgtest-dev libgmock-dev libbenchmark-dev
libebur128-dev
qt6-base-dev qt6-declarative-dev qt6-declarative-private-dev qt6-declarative-dev-tools qt6-multimedia-dev qt6-tools-dev
qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
qml6-module-qtquick-dialogs qml6-module-qtquick-window qml6-module-qtquick-templates
qml6-module-qtqml-workerscript qml6-module-qttest
qml6-module-qt-labs-folderlistmodel qml6-module-qtcore qml6-module-qtquick-shapes
fonts-inter fonts-dancingscript fonts-noto-core fonts-noto-color-emoji fonts-noto-cjk
clang clang-format libclang-rt-14-dev
ffmpeg xvfb xdotool imagemagick xauth
aubio-tools
scdoc librsvg2-bin
bash-completion zsh fish desktop-file-utils appstream shared-mime-info
slurm-wlm munge parallel
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "setup: all packages present"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
