#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the app under a stand-in settings portal and a script of xdotool steps,
# for screenshots. Run it inside Xvfb and a private session bus:
#   xvfb-run -a -s "-screen 0 1000x1000x24" dbus-run-session -- \
#     tests/ui/shots/session.sh SCHEME OUT-PREFIX STEPS.sh [photo files...]
# SCHEME: 1 dark, 2 light. STEPS.sh is sourced; it may call `shot NAME`
# (writes OUT-PREFIX-NAME.png) and signal $PORTAL with USR1 to flip the scheme.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
SCHEME=$1; OUT=$2; STEPS=$3; shift 3
/usr/bin/python3 "$here/fake_portal.py" "$SCHEME" & PORTAL=$!
sleep 1
"$root/build/src/ui/sorvida" "$@" > "$OUT-app.log" 2>&1 &
APP=$!
sleep 4
WID=$(xdotool search --name '^Sorvida$' | head -1)
xdotool windowmove "$WID" 0 0
sleep 0.5
shot() { import -window root "$OUT-$1.png"; }
. "$STEPS"
kill "$APP" "$PORTAL"
