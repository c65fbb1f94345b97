#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the preview's playback test under Xvfb when it is installed, else on
# the offscreen platform.
# usage: preview_playback.sh TEST-RUNNER TEST.qml
set -u
runner=$1; test=$2
if command -v Xvfb >/dev/null 2>&1; then
    . "$(dirname "$0")/xvfb.sh"
    start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
    QT_QPA_PLATFORM=xcb "$runner" -input "$test"
    status=$?
    stop_xvfb
    exit "$status"
fi
exec "$runner" -input "$test"
