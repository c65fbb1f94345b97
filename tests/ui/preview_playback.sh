#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the preview's playback test under Xvfb when it is installed, else on
# the offscreen platform.
# usage: preview_playback.sh TEST-RUNNER TEST.qml
set -u
runner=$1; test=$2
if command -v xvfb-run >/dev/null 2>&1; then
    QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x1024x24" "$runner" -input "$test"
fi
exec "$runner" -input "$test"
