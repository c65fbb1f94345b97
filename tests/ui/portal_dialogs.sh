#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the adapter test's portal case on a private session bus with a
# stand-in file chooser. Arguments: the test program. Exit 77 (skipped) when
# this machine has no dbus-run-session or no Python D-Bus bindings.
set -u
test_program=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
command -v dbus-run-session >/dev/null 2>&1 || exit 77
"$python" -c "import dbus, gi" 2>/dev/null || exit 77
scratch=${SORVIDA_TEST_TMP:-${TMPDIR:-/tmp}}/portal-$$
mkdir -p "$scratch"
export SORVIDA_FAKE_PORTAL_LOG="$scratch/requests.jsonl"
rm -f "$SORVIDA_FAKE_PORTAL_LOG"
exec dbus-run-session -- sh -c '
    "$0" "$1" "$SORVIDA_FAKE_PORTAL_LOG" > "$2/portal.out" 2>&1 &
    portal=$!
    for i in $(seq 1 50); do
        grep -q "portal ready" "$2/portal.out" 2>/dev/null && break
        sleep 0.1
    done
    "$3" portalChooserAnswers
    status=$?
    kill $portal
    exit $status
' "$python" "$here/fake_file_chooser.py" "$scratch" "$test_program"
